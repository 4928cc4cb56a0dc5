/*
 * Keeps a grid of rows by columns cells, each cell one character as its UTF-8 bytes, plus a
 * cursor. Feed passes every byte to Take, which collects multibyte characters, follows the ESC and
 * CSI states, or applies a control code. Printable characters go through Put, which writes at the
 * cursor and defers the wrap from the last column until the next character arrives. A line feed on
 * the bottom row scrolls by dropping the top row. Tests read the result through Rows, RowText and
 * the cursor position.
 */
#pragma once
// A small terminal emulator: what a terminal shows after the bytes a program wrote,
// for the cursor movements, erasures and wrapping that a line editor uses.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fragolin::test {

class Screen {
public:
    // Every cell starts as one space, the same blank that erasures write and RowText trims.
    Screen(int rows, int columns) : rows_(rows), columns_(columns), cells_(rows, Row(columns, " ")) {}

    void Feed(std::string_view bytes) {
        for (const char c : bytes) Take(static_cast<unsigned char>(c));
    }

    // A row as UTF-8, blanks at its end left out.
    std::string RowText(int row) const {
        std::string text;
        for (const std::string& cell : cells_[row]) text += cell;
        // An all-blank row gives npos from find_last_not_of, and npos + 1 wraps to 0, so the
        // result is empty.
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    // The rows shown, the cursor's row last among the ones holding text.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (int row = 0; row < rows_; ++row) rows.push_back(RowText(row));
        while (!rows.empty() && rows.back().empty() && static_cast<int>(rows.size()) > row_ + 1) rows.pop_back();
        return rows;
    }
    int CursorRow() const { return row_; }
    int CursorColumn() const { return column_; }
    // The terminal gets a new width; rows are cut or padded, nothing is reflowed.
    void Resize(int columns) {
        columns_ = columns;
        for (Row& row : cells_) row.resize(columns, " ");
        // The cursor is pulled back into a narrower row; a pending wrap is dropped since the last
        // column moved.
        if (column_ >= columns_) column_ = columns_ - 1;
        pendingWrap_ = false;
    }

private:
    using Row = std::vector<std::string>;

    void Take(unsigned char byte) {
        // A byte of 0x80 or above, or any byte while a sequence is open, is collected; the lead
        // byte fixes the length (0xC3 gives 2, 0xE2 gives 3) and the whole sequence fills one
        // cell. A lead below 0xC0 counts as length 1.
        if (!utf8_.empty() || byte >= 0x80) {
            utf8_ += static_cast<char>(byte);
            const unsigned char lead = static_cast<unsigned char>(utf8_[0]);
            const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            if (utf8_.size() >= length) Put(std::exchange(utf8_, {}));
            return;
        }
        if (state_ == State::Escape) return Escape(byte);
        if (state_ == State::Csi) return Csi(byte);
        switch (byte) {
        case 0x1B: state_ = State::Escape; break;
        case '\r': column_ = 0; pendingWrap_ = false; break;
        case '\n': LineFeed(); break;
        // Backspace only moves the cursor left; the cell keeps its character.
        case '\b': if (column_ > 0) --column_; pendingWrap_ = false; break;
        case '\a': break;
        default:
            if (byte >= 0x20) Put(std::string(1, static_cast<char>(byte)));
        }
    }

    void Escape(unsigned char byte) {
        if (byte == '[') {
            state_ = State::Csi;
            parameters_.clear();
        } else {
            state_ = State::Text;  // keypad modes, saved cursor and the like change nothing shown
        }
    }

    // Splits the parameters at ';' and reads each part as a number; an empty or zero part gives
    // the fallback. Example: "5;12" gives 5 at index 0 and 12 at index 1; non-digits such as '?'
    // are skipped.
    int Parameter(std::size_t index, int fallback) const {
        std::vector<int> values(1, -1);
        for (const char c : parameters_) {
            if (c == ';') values.push_back(-1);
            else if (c >= '0' && c <= '9') values.back() = std::max(values.back(), 0) * 10 + (c - '0');
        }
        return index < values.size() && values[index] > 0 ? values[index] : fallback;
    }

    void Csi(unsigned char byte) {
        // Bytes below 0x40 (digits, ';', '?') are parameters; the first byte at or above 0x40 ends
        // the sequence and chooses the action.
        if (byte < 0x40) {
            parameters_ += static_cast<char>(byte);
            return;
        }
        state_ = State::Text;
        pendingWrap_ = false;
        const int n = Parameter(0, 1);
        Row& row = cells_[row_];
        switch (byte) {
        case 'A': row_ = std::max(row_ - n, 0); break;
        case 'B': row_ = std::min(row_ + n, rows_ - 1); break;
        case 'C': column_ = std::min(column_ + n, columns_ - 1); break;
        case 'D': column_ = std::max(column_ - n, 0); break;
        // G and H take 1-based positions: ESC[5G puts the cursor at column index 4, and a position
        // past the edge is clamped to the last cell.
        case 'G': column_ = std::min(n, columns_) - 1; break;
        case 'H': row_ = std::min(n, rows_) - 1; column_ = std::min(Parameter(1, 1), columns_) - 1; break;
        // K clears from the cursor to the row's end whatever its parameter; J does the same and
        // blanks every row below.
        case 'K': std::fill(row.begin() + column_, row.end(), " "); break;
        case 'J':
            std::fill(row.begin() + column_, row.end(), " ");
            for (int r = row_ + 1; r < rows_; ++r) cells_[r] = Row(columns_, " ");
            break;
        case 'P':
            // P deletes n cells at the cursor, shifting the rest left and padding the right end
            // with blanks.
            row.erase(row.begin() + column_, row.begin() + std::min(column_ + n, columns_));
            row.resize(columns_, " ");
            break;
        case '@':
            // @ inserts n blanks at the cursor; cells pushed past the last column are lost.
            row.insert(row.begin() + column_, n, " ");
            row.resize(columns_);
            break;
        case 'X': std::fill(row.begin() + column_, row.begin() + std::min(column_ + n, columns_), " "); break;
        case 'h':
        case 'l':
            // Only mode 4 is followed: "h" turns insert mode on and "l" turns it off.
            if (parameters_ == "4") insert_ = byte == 'h';
            break;
        default: break;  // colours
        }
    }

    void Put(const std::string& character) {
        if (pendingWrap_) {
            column_ = 0;
            LineFeed();
        }
        Row& row = cells_[row_];
        if (insert_) {
            row.insert(row.begin() + column_, std::string(" "));
            row.resize(columns_);
        }
        row[column_] = character;
        // On the last column the cursor stays and the wrap waits: with 10 columns the tenth
        // character leaves column_ at 9, and an eleventh goes to column 0 of the next row.
        if (column_ + 1 < columns_) {
            ++column_;
        } else {
            pendingWrap_ = true;
        }
    }

    void LineFeed() {
        pendingWrap_ = false;
        if (row_ + 1 < rows_) {
            ++row_;
            return;
        }
        // On the bottom row the top row is dropped and an empty one appended, so the cursor stays
        // on the last row.
        cells_.erase(cells_.begin());
        cells_.push_back(Row(columns_, " "));
    }

    enum class State { Text, Escape, Csi };

    int rows_;
    int columns_;
    std::vector<Row> cells_;
    int row_ = 0;
    int column_ = 0;
    bool pendingWrap_ = false;
    bool insert_ = false;
    State state_ = State::Text;
    std::string parameters_;
    std::string utf8_;
};

}  // namespace fragolin::test
