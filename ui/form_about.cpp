/*
 * Builds a small window from labels at fixed places and keeps at most one reachable through a
 * static pointer. Show makes the window when that pointer is null, and in either case shows it,
 * raises it and gives it the focus. An accepted close clears the pointer at once, while Qt deletes
 * the widget itself a little later.
 */
#include "ui/form_about.h"

#include "ui/font_fit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QLabel>

// A QPointer turns null by itself when its widget is destroyed, so a window deleted without a
// close event leaves no dangling pointer behind.
QPointer<Form_About> Form_About::current_;

namespace {
const QColor aboutBackground{255, 255, 192};
const QColor aboutText{0, 128, 0};

struct LabelLook {
    const char* name;
    int left, top, width, height;
    QString text;
    double pointSize;
    bool bold;
    bool underline;
    bool green;
};

QLabel* makeLabel(QWidget* window, const LabelLook& look) {
    auto* label = new QLabel(look.text, window);
    label->setObjectName(QLatin1String(look.name));
    label->setGeometry(look.left, look.top, look.width, look.height);
    label->setTextFormat(Qt::PlainText);

    QFont font = QApplication::font();
    font.setFamily(Form_About::fontFamily());
    font.setPointSizeF(look.pointSize);
    font.setBold(look.bold);
    // The font is fitted after family, size and bold are set, because all three change the width
    // that fitFont measures.
    font.setUnderline(look.underline);
    // Where the system lacks Verdana its stand-in may be wider: keep the text whole.
    label->setFont(fitFont(font, {{look.text, look.width}}));

    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, aboutBackground);
    if (look.green) {
        palette.setColor(QPalette::WindowText, aboutText);
    }
    label->setPalette(palette);
    // A label paints no background of its own unless this is on, and the Window colour set above
    // would not show.
    label->setAutoFillBackground(true);
    return label;
}
} // namespace

QString Form_About::fontFamily() {
    const QString verdana = QStringLiteral("Verdana");
    if (QFontDatabase::families().contains(verdana, Qt::CaseInsensitive)) {
        return verdana;
    }
    return QApplication::font().family();
}

Form_About::Form_About() : QWidget(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("Form_About"));
    // The window has no parent that would delete it, so it has to free itself when it is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("About"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, aboutBackground);
    setPalette(palette);
    setAutoFillBackground(true);
    resize(clientSize);

    Label1 = makeLabel(
        this, {"Label1", 104, 16, 65, 17, QStringLiteral("Tavelo"), 12.0, true, true, true});
    Label2 = makeLabel(
        this, {"Label2", 96, 48, 81, 17, QStringLiteral("Program for"), 9.75, false, false, true});
    Label6 =
        makeLabel(this, {"Label6", 24, 72, 225, 17, QStringLiteral("respacing airfoil coordinates"),
                         9.75, false, false, true});
    Label8 = makeLabel(this, {"Label8", 48, 128, 185, 17,
                              QStringLiteral("last modified : 25 January 2007"), 8.25, false, false,
                              false});
}

Form_About* Form_About::Show() {
    if (current_.isNull()) {
        current_ = new Form_About;
    }
    current_->show();
    current_->raise();
    current_->activateWindow();
    return current_;
}

void Form_About::closeEvent(QCloseEvent* event) {
    // The base class handles the event first, because the test below reads whether it ended up
    // accepted. A refused close keeps the pointer, since that window stays open.
    QWidget::closeEvent(event);
    // The closed window is on its way out (deleted once control is back in the event loop); the
    // next Show makes a new one even before that.
    if (event->isAccepted() && current_ == this) {
        current_ = nullptr;
    }
}
