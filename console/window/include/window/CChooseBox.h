#pragma once

#include "widgets/kirobutton.h"
#include "widgets/kiroshowbox.h"
#include "window/ChoiceList.h"

#include <QWidget>

namespace orbanex {

// The page control that steps through a list of values: a value box showing
// the caption and the current choice, and a Change button beside it that
// shows the next choice, wrapping after the last.
class CChooseBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int kValueBoxId = 10000;
    static constexpr int kChangeCommand = 10001;

    explicit CChooseBox(QWidget *parent = nullptr);

    // A visible child of parent at (left, top)-(right, bottom).
    void Create(QWidget *parent, int left, int top, int right, int bottom);

    void SetCaption(const QString &text);
    // Up to 20 '|'-separated choices, the list ending at '^'; shows an empty value.
    void SetChoices(const QString &text);
    // Shows the last choice equal to text (letter case counting) as the value.
    void SelectChoice(const QString &text);

    QString GetChoice() const { return m_choices.current(); }
    QString GetCaption() const { return m_caption; }
    int choiceCount() const { return m_choices.count(); }
    int choiceIndex() const { return m_choices.index(); }
    QString shownValue() const { return m_valueBox.GetValue(); }
    CKiroButton &changeButton() { return m_change; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The Change button was released: the next choice, wrapping after the last.
    void OnChoiceNext();

    CKiroButton m_change;
    CKiroShowBox m_valueBox;
    ChoiceList m_choices;
    QString m_caption = QStringLiteral("Caption");
    QRect m_boxRect;
};

} // namespace orbanex
