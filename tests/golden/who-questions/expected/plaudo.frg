Wie heißen Sie?
Sind Sie ein Computer?
Wer ist Konrad?
Wer ist Konrad Pfeiffer?
Inwiefern willst du wissen, wer Konrad Pfeiffer ist?
Wer ist klug?
Wer ist schlau?
Was ist die Hauptstadt von Frühling?
Wer war Goethe?
Wer ist Angela Merkel?
Warum willst du wissen, wer Angela Merkel ist?
Wer weiß das?
Wem gehört das?
Wessen Buch ist das?
Wie wird das Wetter?
Wie ist das Wetter morgen?
Was ist Photosynthese?
Was ist ein Hund?
Wer erfand das Telefon?
Warum willst du wissen, wer das Telefon erfand?
