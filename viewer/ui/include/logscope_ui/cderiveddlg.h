#pragma once

#include <QString>
#include <QWidget>

#include <optional>
#include <variant>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace logscope {

class CLogscopeDoc;
struct DerivedDefinition;

// The modeless Derived channels window: the log's derived channels in a list
// (ticked ones are drawn), and the fields of one definition: name, unit, an
// optional range and the expression. The expression is checked at every
// keystroke; a bad one shows where and why, and cannot be added or applied.
class CDerivedDlg : public QWidget {
    Q_OBJECT

public:
    explicit CDerivedDlg(CLogscopeDoc &doc, QWidget *parent = nullptr);

    QListWidget *list() const { return m_list; }
    QLineEdit *nameField() const { return m_name; }
    QLineEdit *unitField() const { return m_unit; }
    QLineEdit *lowField() const { return m_low; }
    QLineEdit *highField() const { return m_high; }
    QLineEdit *expressionField() const { return m_expression; }
    QLabel *problemLabel() const { return m_problem; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *applyButton() const { return m_apply; }
    QPushButton *removeButton() const { return m_remove; }

    // Shows the document's channels again, after a log was adopted.
    void refresh();

signals:
    // A channel was added, changed, removed, shown or hidden.
    void channelsChanged();

private:
    void addChannel();
    void applyChannel();
    void removeChannel();
    void showSelected();
    void checkExpression();
    // The definition the fields hold, or the reason they hold none.
    std::variant<DerivedDefinition, QString> typedDefinition() const;
    void report(const std::optional<QString> &refusal);

    CLogscopeDoc &m_doc;
    QListWidget *m_list = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_unit = nullptr;
    QLineEdit *m_low = nullptr;
    QLineEdit *m_high = nullptr;
    QLineEdit *m_expression = nullptr;
    QLabel *m_problem = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_apply = nullptr;
    QPushButton *m_remove = nullptr;
    bool m_refreshing = false;
};

} // namespace logscope
