Was ist neunzehn plus eins?
Wieviel sind 2,5 und 3,5?
Was ergibt 1.5 * 2?
Was ist sieben?
Wieviel ist 12?
