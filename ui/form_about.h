#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;

// The small window naming the program, its job and the date of its last change. It has no
// owner and is not modal; at most one copy exists, and closing it discards it.
class Form_About : public QWidget {
    Q_OBJECT
public:
    // Creates the window when none is open and shows it; an open one is brought to the front.
    static Form_About* Show();
    // The open window, or null.
    static Form_About* current() { return current_; }

    // The family of every label: Verdana where the system has it, else the default family.
    static QString fontFamily();

    static constexpr QSize clientSize{285, 213};

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Form_About();

    static QPointer<Form_About> current_;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label8 = nullptr;
};
