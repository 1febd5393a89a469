/*
 * Passes the stored title, the converted filter and a start path to dialogs_, and keeps a chosen
 * path in fileName_. Choosing does not move doneFolder_: the caller must call fileDone after its
 * read or write succeeds, before another path replaces fileName_.
 */
#include "ui/common_dialog.h"

#include <QFileInfo>
#include <QStringList>

namespace {
// Symbolic links are not resolved, so one folder reached by two routes compares as different in
// startOn.
QString folderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}
} // namespace

QString CommonDialog::dialogFilter(const QString& pipeFilter) {
    QStringList parts = pipeFilter.split(QLatin1Char('|'));
    // "a|*.x|" splits into three parts, the last empty; an empty filter leaves no parts and gives
    // an empty result.
    if (!parts.isEmpty() && parts.last().isEmpty()) {
        parts.removeLast();
    }
    QStringList entries;
    // Stepping by pairs drops a final description that has no pattern.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // Several patterns of one entry are separated by ";" in the pipe form, by " " here.
        const QString patterns =
            parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        // The dialogs take a filter without parentheses as the pattern list itself.
        entries << (parts[i] == patterns
                        ? patterns
                        : parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return entries.join(QStringLiteral(";;"));
}

void CommonDialog::fileDone() {
    // An empty path would resolve to the current directory and wrongly count as a folder used.
    if (!fileName_.isEmpty()) {
        doneFolder_ = folderOf(fileName_);
    }
}

QString CommonDialog::startOn(const QString& name) const {
    if (!name.isEmpty() && !doneFolder_.isEmpty() && folderOf(name) == doneFolder_) {
        return name;
    }
    return doneFolder_;
}

bool CommonDialog::ShowOpen(QWidget* parent) {
    return ShowOpen(parent, fileName_);
}

bool CommonDialog::ShowOpen(QWidget* parent, const QString& name) {
    const auto chosen =
        dialogs_.openFileName(parent, dialogTitle_, startOn(name), dialogFilter(filter_));
    if (!chosen) {
        return false;
    }
    fileName_ = *chosen;
    return true;
}

bool CommonDialog::ShowSave(QWidget* parent) {
    return ShowSave(parent, fileName_);
}

bool CommonDialog::ShowSave(QWidget* parent, const QString& name) {
    const auto chosen = dialogs_.saveFileName(parent, dialogTitle_, startOn(name),
                                              dialogFilter(filter_), askBeforeOverwrite_);
    if (!chosen) {
        return false;
    }
    fileName_ = *chosen;
    return true;
}
