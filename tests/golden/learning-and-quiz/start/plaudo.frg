Was ist dein Hobby?
Wo wohnst du?
Warum hast du keine Zeit?
Wie alt bist du?
Was für ein Tier hast du?
Magst du Pizza?
Was isst du gern?
Welche Farbe magst du?
