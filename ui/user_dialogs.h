#pragma once

#include <QString>
#include <optional>

class QWidget;

// The modal boxes and file dialogs the windows show. The program uses QtUserDialogs; a test
// gives the windows its own implementation that answers with chosen paths and records messages.
class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    // A modal message box titled "Tavelo" with the text, an OK button only and no icon.
    virtual void message(QWidget* parent, const QString& text) = 0;

    // A modal open-file dialog starting on startPath, listing the files that match filter (in
    // the form "Name (*.ext)"). Returns the chosen path, or nothing when the dialog is dismissed.
    virtual std::optional<QString> openFileName(QWidget* parent, const QString& startPath,
                                                const QString& filter) = 0;

    // The same for saving; with askBeforeOverwrite the dialog asks before accepting a file that
    // exists. No extension is added to the name typed.
    virtual std::optional<QString> saveFileName(QWidget* parent, const QString& startPath,
                                                const QString& filter, bool askBeforeOverwrite) = 0;
};

// The message boxes and file dialogs of the running program.
class QtUserDialogs : public UserDialogs {
public:
    void message(QWidget* parent, const QString& text) override;
    std::optional<QString> openFileName(QWidget* parent, const QString& startPath,
                                        const QString& filter) override;
    std::optional<QString> saveFileName(QWidget* parent, const QString& startPath,
                                        const QString& filter, bool askBeforeOverwrite) override;
};

// The title of every message box.
inline const QString messageTitle = QStringLiteral("Tavelo");
