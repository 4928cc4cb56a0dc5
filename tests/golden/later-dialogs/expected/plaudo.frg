Wer ist Hans?
Welches Datum ist morgen?
Wer war gestern hier?
Aus welchem Grund willst du wissen, wer gestern hier war?
