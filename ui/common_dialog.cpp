#include "ui/common_dialog.h"

#include <QStringList>

QString CommonDialog::dialogFilter(const QString& pipeFilter) {
    QStringList parts = pipeFilter.split(QLatin1Char('|'));
    if (!parts.isEmpty() && parts.last().isEmpty()) {
        parts.removeLast();
    }
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // Several patterns of one entry are separated by ";" in the pipe form, by " " here.
        const QString patterns =
            parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        entries << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

bool CommonDialog::ShowOpen(QWidget* parent) {
    const auto chosen = dialogs_.openFileName(parent, fileName_, dialogFilter(filter_));
    if (!chosen) {
        return false;
    }
    fileName_ = *chosen;
    return true;
}

bool CommonDialog::ShowSave(QWidget* parent) {
    return ShowSave(parent, fileName_);
}

bool CommonDialog::ShowSave(QWidget* parent, const QString& startPath) {
    const auto chosen =
        dialogs_.saveFileName(parent, startPath, dialogFilter(filter_), askBeforeOverwrite_);
    if (!chosen) {
        return false;
    }
    fileName_ = *chosen;
    return true;
}
