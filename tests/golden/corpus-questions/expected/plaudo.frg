Wo warst du im Urlaub?
Magst du Musik?
Wie schreibt man Rindfleischetikettierung?
Ist die Antwort fröhlich oder überhaupt?
Wann sagen Sie dazu?
Regnet es in der Schule?
Welches sind die Leute in der Schweiz schon?
Was für gibt es in Köln?
Worauf gibt es keine größe?
Wieviel sind 59,8 + 708?
Wo denkt Elif über das Wetter?
Warum willst du wissen, wo Elif über das Wetter denkt?
Wieviel ist hundert + -24?
Ist der Urlaub billig?
Hat das Wetter einen Namen morgen?
Hat der Hund einen Namen überhaupt?
Wessen macht Uwe nie?
Was fährt der Zug im Sommer?
Worüber ist das Geld eigentlich?
Welches bringt Käthe der Fußball?
Welche ist krank?
Welche kommt der Kaffee eigentlich?
Sind Sie dumm schon?
Wieviel ist einundzwanzig durch 0?
Wieviel ist eine Million durch zero?
Ist das freundlich oder schnell?
Wieviel ist der Sinn des Lebens?
Welcher hat Özlem gebaut übermorgen?
Wieviel sind 69,88 * 97,83?
Wessen hat Konrad geschrieben?
Was ist 27,79 + 1232396213?
Welcher hat niemand geschrieben, Sophie?
Wieviele Beine hat eine Spinne?
Wohin ist der Hund oder der Mensch?
Was ist hundert hoch neunundneunzig?
Welchen ist etwas schön?
Was ist eine Maschine?
