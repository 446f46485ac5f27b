#pragma once

#include <QProxyStyle>

// The program's style: the desktop's own style, with the calendar's month arrows drawn
// by the program when they are painted. The desktop style would build them from
// several PNG files while the calendar is being made, at every start.
class CProgramStyle : public QProxyStyle
{
    Q_OBJECT
public:
    CProgramStyle();

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};
