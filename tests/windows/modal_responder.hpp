#pragma once
// Answers the modal dialogs the windows open (the name dialog and the message
// boxes) the moment they come up, and remembers what they said.
#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include <csignal>
#include <utility>

namespace fragolin::test {

class ModalResponder {
public:
    // A null name cancels the name dialog.
    explicit ModalResponder(QString name) : name_(std::move(name)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
        timer_.start();
    }

    QString nameCaption;
    QString namePrompt;
    QStringList nameButtons;
    int nameDialogWidth = 0;
    QStringList messages;
    // Sends this process the signal instead of answering the name dialog.
    int signalAtNameDialog = 0;

private:
    void Answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* input = qobject_cast<QInputDialog*>(modal)) {
            nameCaption = input->windowTitle();
            namePrompt = input->labelText();
            nameButtons.clear();
            for (const QAbstractButton* button : input->findChild<QDialogButtonBox*>()->buttons())
                nameButtons.append(button->text());
            nameDialogWidth = input->width();
            if (signalAtNameDialog != 0) {
                std::raise(std::exchange(signalAtNameDialog, 0));
                return;
            }
            if (name_.isNull()) {
                input->reject();
                return;
            }
            input->setTextValue(name_);
            input->accept();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages.append(box->text());
            box->accept();
        }
    }

    QString name_;
    QTimer timer_;
};

}  // namespace fragolin::test
