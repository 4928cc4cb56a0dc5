Was ist dein Lieblingsbuch?
Wo warst du im Urlaub?
Magst du Musik?
