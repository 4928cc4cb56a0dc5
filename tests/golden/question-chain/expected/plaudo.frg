Was ist das Leben?
Warum regnen Tropfen?
Weshalb bellt der Hund laut?
Wieso ist das so?
Inwiefern ist das wichtig?
Wie schnell ist ein Auto?
Wo ist der Bahnhof?
Inwiefern willst du wissen, wo der Bahnhof ist?
Welche Farbe hat der Himmel?
Welcher Berg ist am höchsten?
Welche Farbe hat Gras?
Wieviele Beine hat ein Hund?
Wieviel kostet das?
Ist der Himmel blau oder grün?
Können Vögel fliegen?
Muss man das?
Regnet es?
Ist das wahr?
Ist das eigentlich wahr?
Vielleicht regnet es morgen?
Weil es regnet?
Ist jetzt Schluss?
Schreibt man Hund groß?
