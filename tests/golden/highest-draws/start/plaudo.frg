Was ist dein Hobby?
Wo wohnst du?
