#!/usr/bin/env python3
"""Writes the seed corpus of the fuzz targets into fuzz/corpus/<target>/ from the German
questions and statements of tests/data: dialogs for the whole-dialog target, single
questions for the analysis target, and files in several encodings and line ends for the
file readers. The engine reads Windows-1252, so the lines are stored in it. The output is
the same on every run; files that a campaign added stay as they are."""
import pathlib
import struct

ROOT = pathlib.Path(__file__).resolve().parent.parent
DATA = ROOT / "tests" / "data"
CORPUS = ROOT / "fuzz" / "corpus"

DIALOG_COUNT = 40
TURNS_PER_DIALOG = 24
QUESTION_SEEDS = 120

# Lines that steer a dialog into the rules a plain corpus line rarely reaches.
STEERING = [
    "Ich spiele gern Schach.", "Wer hat dich programmiert?", "Mein Hobby ist Schach.",
    "Schach.", "Wie heißt die Hauptstadt von Frankreich und warum?", "Bist du ein Mensch?",
    "Was ist dein Kriterium?", "Wiederhole das bitte!", "Wer sind Sie?", "Wer bist du?",
    "Wieviel ist drei mal vier?", "Was ist die Wurzel aus 16?", "Welcher Tag ist heute?",
    "Wann hast du Geburtstag?", "Wie alt bist du?", "Ist es schon spät?", "Mit wem hast du gesprochen?",
    "Wer ist Konrad?", "Wie ist das Wetter?", "Gib mir einen Euro!", "Tschüss Fragolin",
]


def lines(name):
    return [line for line in (DATA / name).read_text(encoding="utf-8").splitlines() if line]


def windows1252(text):
    return text.encode("cp1252", errors="replace")


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def file_readers_seed(transcript, answers, questions):
    return struct.pack("<HH", len(transcript), len(answers)) + transcript + answers + questions


def main():
    questions = lines("questions.txt")
    statements = lines("statements.txt")
    for n in range(DIALOG_COUNT):
        turns = [STEERING[n % len(STEERING)]]
        for k in range(TURNS_PER_DIALOG):
            source = questions if k % 2 == 0 else statements
            turns.append(source[(n * TURNS_PER_DIALOG + k) % len(source)])
        turns.append(STEERING[(n * 7 + 3) % len(STEERING)])
        write("dialog", f"seed-{n:03}", windows1252("\n".join(["Hans"] + turns) + "\n"))
    for n in range(QUESTION_SEEDS):
        write("analysis", f"seed-{n:03}", windows1252(questions[n * len(questions) // QUESTION_SEEDS]))

    pairs = ["Wer hat dich programmiert?", "Konrad Pfeiffer aus Eulenbrunn hat mich eigenhändig programmiert.",
             "Was ist dein Hobby?", "Ich spiele gern Schach.", "Wo wohnst du?", "In München."]
    transcript = ["Hallo Hans. Ich bin Fragolin, Konrads intelligentes Programm.", "",
                  "   Dialog vom 18. Dezember 2026, 14:05 ", "Fragolin: Was ist dein Hobby?",
                  "Hans: Ich spiele gern Schach.", "Fragolin: Interessant!  Wo wohnst du?"]
    question_list = ["Wie alt bist du?", "Hast du ein Auto?", "Was ist dein Lieblingsessen?"]
    shapes = {
        "crlf-1252": ("\r\n", windows1252, True),
        "lf-utf8": ("\n", lambda t: t.encode("utf-8"), True),
        "cr-1252-torn": ("\r", windows1252, False),
        "bom-utf8-torn": ("\n", lambda t: b"\xef\xbb\xbf" + t.encode("utf-8"), False),
    }
    for name, (end, encode, final_end) in shapes.items():
        def file(content):
            text = end.join(content) + (end if final_end else "")
            return encode(text)
        write("file_readers", f"seed-{name}", file_readers_seed(file(transcript), file(pairs), file(question_list)))
    write("file_readers", "seed-odd-pairs", file_readers_seed(b"", windows1252("\r\n".join(pairs[:3])), b"\r\n"))


if __name__ == "__main__":
    main()
