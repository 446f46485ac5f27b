#pragma once

#include "ui/Backdrop.h"

#include <QDialog>

#include <optional>

// The base of the main window, of every page and of the program's dialogs: it paints
// one of the program's page backgrounds (199, 206, 207, 208), drawn at the page's size.
//
// Pages are embedded in the tab host as child widgets; dialogs and the main window are
// windows of their own. The tab host tells every page of a change by calling the
// notifications below directly, in page order; a page overrides those it reacts to.
class CBitmapPage : public QDialog
{
    Q_OBJECT
public:
    enum Kind { ChildPage, Window };

    CBitmapPage(int templateId, QWidget *parent, Kind kind = ChildPage);

    int TemplateId() const { return m_templateId; }

    // Takes background id as the background, replacing any earlier one; any other
    // number leaves the page without one.
    void SetBackground(int id);
    // 0 draws the background at its natural size at the top-left corner, 1 centred,
    // 2 stretched over the whole window; other values are ignored.
    void SetDrawMode(int mode);
    int DrawMode() const { return m_drawMode; }
    bool HasBackground() const { return m_backdrop.has_value(); }

    // Pages are designed in dialog units on a template of this size; DesignRect scales a
    // rectangle of that design to the page's present size.
    void SetDesignSize(int width, int height);
    QRect DesignRect(const QRect &design) const;

    // The archive or the device state changed.
    virtual void DataChanged() {}
    // A setting, the language or the device changed.
    virtual void SettingsChanged() {}
    // The day picked on the main window's calendar changed (SelectedDate).
    virtual void DateSelected() {}

protected:
    void paintEvent(QPaintEvent *event) override;
    // An embedded page ignores Escape; only windows close with it.
    void reject() override;

private:
    void UpdateOpaque();

    int m_templateId;
    std::optional<Backdrop> m_backdrop;
    int m_drawMode = 0;
    int m_designWidth = 453;
    int m_designHeight = 286;
};
