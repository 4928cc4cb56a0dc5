// The yardstick for the start of the windows: a plain Qt Widgets program that shows
// an input dialog and nothing else.
#include <QApplication>
#include <QInputDialog>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QInputDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Name des Dialogpartners"));
    dialog.setLabelText(QStringLiteral(u"Wie heißt du?"));
    return dialog.exec();
}
