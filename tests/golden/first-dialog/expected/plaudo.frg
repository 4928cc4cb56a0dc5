Vielleicht regnet es morgen?
Wenn es regnet?
