#pragma once

#include <QString>
#include <memory>
#include <optional>

class QAbstractFileIconProvider;
class QFileDialog;
class QFont;
class QMessageBox;
class QWidget;

// The modal boxes and file dialogs the windows show. The program uses QtUserDialogs; a test
// gives the windows its own implementation that answers with chosen paths and records messages.
class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    // A modal message box titled "Tavelo" with the text, an OK button only and no icon.
    virtual void message(QWidget* parent, const QString& text) = 0;

    // A modal open-file dialog with the caption title, starting on startPath (a file, which it
    // offers, or a folder), listing the files that match filter (a pattern list such as
    // "*.dat", or "Name (*.ext *.txt)"). Returns the chosen path, or nothing when the dialog is
    // dismissed.
    virtual std::optional<QString> openFileName(QWidget* parent, const QString& title,
                                                const QString& startPath,
                                                const QString& filter) = 0;

    // The same for saving; with askBeforeOverwrite the dialog asks before accepting a file that
    // exists. No extension is added to the name typed.
    virtual std::optional<QString> saveFileName(QWidget* parent, const QString& title,
                                                const QString& startPath, const QString& filter,
                                                bool askBeforeOverwrite) = 0;

    // A modal box titled title that asks for one line of text under label, its box holding
    // text at start, with OK and Cancel. Returns the text given, or nothing when cancelled.
    virtual std::optional<QString> askText(QWidget* parent, const QString& title,
                                           const QString& label, const QString& text) = 0;
};

// The message boxes and file dialogs of the running program. Making one also keeps Qt from
// storing anything for the program (see keepNoSettings).
class QtUserDialogs : public UserDialogs {
public:
    QtUserDialogs();
    ~QtUserDialogs() override;

    void message(QWidget* parent, const QString& text) override;
    std::optional<QString> openFileName(QWidget* parent, const QString& title,
                                        const QString& startPath, const QString& filter) override;
    std::optional<QString> saveFileName(QWidget* parent, const QString& title,
                                        const QString& startPath, const QString& filter,
                                        bool askBeforeOverwrite) override;
    std::optional<QString> askText(QWidget* parent, const QString& title, const QString& label,
                                   const QString& text) override;

    // The box message() shows, made but not shown: wide enough for its title whatever its text.
    static std::unique_ptr<QMessageBox> messageBox(QWidget* parent, const QString& text);

    // The dialog openFileName (save false) or saveFileName (save true) shows, made but not
    // shown. It is Qt's own dialog, never the desktop's, so that it behaves the same
    // everywhere: its patterns match names in any case (*.dat lists TSAGI_R3A.DAT), and it
    // tells the kinds of files by their names alone, never opening one to look inside (a FIFO
    // or /proc/kmsg would block it). An empty startPath starts in the working folder.
    std::unique_ptr<QFileDialog> fileDialog(QWidget* parent, bool save, const QString& title,
                                            const QString& startPath, const QString& filter,
                                            bool askBeforeOverwrite) const;

private:
    std::unique_ptr<QAbstractFileIconProvider> icons_;
};

// Points Qt's settings of the user (QSettings' user scope, where Qt's file dialog keeps its
// history, its last folder and its column widths in QtProject.conf) at a place that can hold
// no file, so that the program reads nothing of an earlier run and writes nothing for a later
// one: it keeps no state besides the files the user saves. For the whole process; the program
// has no settings of its own.
void keepNoSettings();

// The title of every message box.
inline const QString messageTitle = QStringLiteral("Tavelo");

// The width a window needs for the title to show whole in its frame beside the frame's icon and
// buttons, measured in the system's title font.
int widthForTitle(const QString& title);
