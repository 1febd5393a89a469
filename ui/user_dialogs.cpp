#include "ui/user_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QSettings>
#include <QSpacerItem>

namespace {
// Icons and the type column of the file dialogs from names alone. Qt's own provider asks the
// MIME database with the file's content, which opens every file whose name says nothing: in
// /proc that read never returns, and on a FIFO the open waits for a writer.
class NameOnlyIconProvider : public QFileIconProvider {
public:
    NameOnlyIconProvider() { setOptions(DontUseCustomDirectoryIcons); }

    QIcon icon(IconType type) const override { return QFileIconProvider::icon(type); }
    QIcon icon(const QFileInfo& info) const override {
        if (info.isRoot()) {
            return QFileIconProvider::icon(Drive);
        }
        return QFileIconProvider::icon(info.isDir() ? Folder : File);
    }
    QString type(const QFileInfo& info) const override {
        if (info.isDir()) {
            return QStringLiteral("Folder");
        }
        const QMimeType mime =
            mimes_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
        if (!mime.isDefault()) {
            return mime.comment();
        }
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? QStringLiteral("File")
                                : suffix.toUpper() + QStringLiteral(" File");
    }

private:
    QMimeDatabase mimes_;
};

std::optional<QString> chosenFile(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const QString path = dialog.selectedFiles().constFirst();
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return path;
}
} // namespace

int widthForTitle(const QString& title) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true); // many window managers draw titles bold
    const QFontMetrics metrics(font);
    // The frame's icon on the left and its three buttons on the right, each about two lines of
    // the title font wide, and a margin on each side of the title.
    const int line = metrics.height();
    return metrics.horizontalAdvance(title) + 4 * 2 * line + 2 * line;
}

void keepNoSettings() {
    // No file can be made inside /dev/null, whoever runs the program: every write of the
    // settings fails quietly and every read finds nothing.
    const QString nowhere = QStringLiteral("/dev/null");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nowhere);
}

QtUserDialogs::QtUserDialogs() : icons_(std::make_unique<NameOnlyIconProvider>()) {
    keepNoSettings();
}

QtUserDialogs::~QtUserDialogs() = default;

std::unique_ptr<QMessageBox> QtUserDialogs::messageBox(QWidget* parent, const QString& text) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, messageTitle, text,
                                             QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    // A message box sizes itself from its text and button and ignores a minimum width; an item
    // of that width across its layout's columns holds it open.
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        const QMargins margins = grid->contentsMargins();
        const int width = widthForTitle(messageTitle) - margins.left() - margins.right();
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    return box;
}

void QtUserDialogs::message(QWidget* parent, const QString& text) {
    messageBox(parent, text)->exec();
}

std::unique_ptr<QFileDialog> QtUserDialogs::fileDialog(QWidget* parent, bool save,
                                                       const QString& title,
                                                       const QString& startPath,
                                                       const QString& filter,
                                                       bool askBeforeOverwrite) const {
    // Started nowhere, Qt's dialog goes to the folder of the last one accepted, which may be
    // the folder of a save that failed; the working folder is the program's own start.
    const QFileInfo start(startPath.isEmpty() ? QDir::currentPath() : startPath);
    const bool onFolder = start.isDir();
    // Made on the folder alone: a file given here would be looked up at once, before the
    // dialog has its own icon provider, and that lookup opens the file.
    QString folder = onFolder ? start.absoluteFilePath() : start.absolutePath();
    if (!QFileInfo(folder).isDir()) {
        folder = QDir::currentPath(); // gone since: not the last accepted one's either
    }
    auto dialog = std::make_unique<QFileDialog>(parent, title, folder, filter);
    dialog->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontUseCustomDirectoryIcons);
    dialog->setIconProvider(icons_.get());
    dialog->setFilter(dialog->filter() & ~QDir::CaseSensitive);
    if (save) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setOption(QFileDialog::DontConfirmOverwrite, !askBeforeOverwrite);
    } else {
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    if (!onFolder) {
        dialog->selectFile(start.fileName());
    }
    return dialog;
}

std::optional<QString> QtUserDialogs::openFileName(QWidget* parent, const QString& title,
                                                   const QString& startPath,
                                                   const QString& filter) {
    return chosenFile(*fileDialog(parent, false, title, startPath, filter, false));
}

std::optional<QString> QtUserDialogs::saveFileName(QWidget* parent, const QString& title,
                                                   const QString& startPath, const QString& filter,
                                                   bool askBeforeOverwrite) {
    return chosenFile(*fileDialog(parent, true, title, startPath, filter, askBeforeOverwrite));
}

std::optional<QString> QtUserDialogs::askText(QWidget* parent, const QString& title,
                                              const QString& label, const QString& text) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(text);
    dialog.setInputMode(QInputDialog::TextInput);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.textValue();
}
