Vielleicht regnet es morgen?
Ist der Himmel blau?
Können Vögel fliegen?
Warum bellt der Hund?
Aus welchem Grund willst du wissen, warum der Hund bellt?
Was ist das Leben?
Wer weiß das?
Ist das wahr?
