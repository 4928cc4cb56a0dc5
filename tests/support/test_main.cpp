// The main of the test binaries: GoogleTest, with every failure message shown in
// UTF-8. The engine's texts are Windows-1252 bytes, so a text streamed into a
// failure message (<< c.input) would reach the terminal as raw bytes; the result
// printer gets each message with those bytes converted and UTF-8 kept as it is.
#include <gtest/gtest.h>

#include <memory>

#include "text/text.hpp"

namespace {

using namespace ::testing;

class Utf8ResultPrinter final : public TestEventListener {
public:
    explicit Utf8ResultPrinter(TestEventListener* printer) : printer_(printer) {}

    void OnTestPartResult(const TestPartResult& result) override {
        // Reading takes valid UTF-8 as such and any other byte as Windows-1252.
        const std::string message = fragolin::Cp1252ToUtf8(fragolin::Utf8ToCp1252(result.message()));
        printer_->OnTestPartResult(
            TestPartResult(result.type(), result.file_name(), result.line_number(), message.c_str()));
    }

    void OnTestProgramStart(const UnitTest& u) override { printer_->OnTestProgramStart(u); }
    void OnTestIterationStart(const UnitTest& u, int i) override { printer_->OnTestIterationStart(u, i); }
    void OnEnvironmentsSetUpStart(const UnitTest& u) override { printer_->OnEnvironmentsSetUpStart(u); }
    void OnEnvironmentsSetUpEnd(const UnitTest& u) override { printer_->OnEnvironmentsSetUpEnd(u); }
    void OnTestSuiteStart(const TestSuite& s) override { printer_->OnTestSuiteStart(s); }
    void OnTestCaseStart(const TestCase& s) override { printer_->OnTestCaseStart(s); }
    void OnTestStart(const TestInfo& t) override { printer_->OnTestStart(t); }
    void OnTestDisabled(const TestInfo& t) override { printer_->OnTestDisabled(t); }
    void OnTestEnd(const TestInfo& t) override { printer_->OnTestEnd(t); }
    void OnTestSuiteEnd(const TestSuite& s) override { printer_->OnTestSuiteEnd(s); }
    void OnTestCaseEnd(const TestCase& s) override { printer_->OnTestCaseEnd(s); }
    void OnEnvironmentsTearDownStart(const UnitTest& u) override { printer_->OnEnvironmentsTearDownStart(u); }
    void OnEnvironmentsTearDownEnd(const UnitTest& u) override { printer_->OnEnvironmentsTearDownEnd(u); }
    void OnTestIterationEnd(const UnitTest& u, int i) override { printer_->OnTestIterationEnd(u, i); }
    void OnTestProgramEnd(const UnitTest& u) override { printer_->OnTestProgramEnd(u); }

private:
    std::unique_ptr<TestEventListener> printer_;
};

}  // namespace

int main(int argc, char** argv) {
    InitGoogleTest(&argc, argv);
    TestEventListeners& listeners = UnitTest::GetInstance()->listeners();
    if (TestEventListener* printer = listeners.default_result_printer()) {
        listeners.Append(new Utf8ResultPrinter(listeners.Release(printer)));
    }
    return RUN_ALL_TESTS();
}
