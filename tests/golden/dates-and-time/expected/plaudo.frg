Wann kommt der Zug?
Wie alt ist der Papst?
Welches Datum ist morgen?
Wie spät ist es?
Ist es schon zu spät?
Wann ist Mitternacht?
Welches Datum ist morgen?
Wie spät ist es?
Wie spät ist es?
Wann ist Ostern?
