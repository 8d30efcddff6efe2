#pragma once

#include <QWidget>

#include <vector>

namespace logscope {

// The modeless "Keys and mouse" window: every key and mouse gesture of the
// graph and what it does, so none is known only from the guide.
class CKeysDlg : public QWidget {
    Q_OBJECT

public:
    struct Binding {
        const char *input;
        const char *action;
    };
    static const std::vector<Binding> &bindings();

    explicit CKeysDlg(QWidget *parent = nullptr);
};

} // namespace logscope
