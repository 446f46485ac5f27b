#pragma once

#include <QCheckBox>

// A check box or radio button that draws no background of its own, so the page's picture
// shows behind its text. A radio button is exclusive with its radio siblings.
class CTransparentButton : public QCheckBox
{
    Q_OBJECT
public:
    enum Kind { CheckBox, RadioButton };

    explicit CTransparentButton(const QString &text, Kind kind = CheckBox,
                                QWidget *parent = nullptr);
    explicit CTransparentButton(QWidget *parent = nullptr)
        : CTransparentButton(QString(), CheckBox, parent)
    {
    }

    Kind ButtonKind() const { return m_kind; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    Kind m_kind;
};
