#include "ui/user_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

void QtUserDialogs::message(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, messageTitle, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

std::optional<QString> QtUserDialogs::openFileName(QWidget* parent, const QString& startPath,
                                                   const QString& filter) {
    const QString path =
        QFileDialog::getOpenFileName(parent, QStringLiteral("Open"), startPath, filter);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path;
}

std::optional<QString> QtUserDialogs::saveFileName(QWidget* parent, const QString& startPath,
                                                   const QString& filter, bool askBeforeOverwrite) {
    QFileDialog::Options options;
    if (!askBeforeOverwrite) {
        options |= QFileDialog::DontConfirmOverwrite;
    }
    const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Save"), startPath,
                                                      filter, nullptr, options);
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path;
}
