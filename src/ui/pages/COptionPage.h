#pragma once

#include "ui/CBitmapPage.h"

#include <array>

class CColorLabel;
class CHoverButton2;
class CTransparentButton;
class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;

// The user options page, the last tab: the interface language (a radio button and a
// picture with the language's own name for each), the units, automatic answers to the
// program's questions, the fetch log, an external tool started after each collection
// and the slight-movement filter of the reports. Every choice is stored the moment it
// is made, except the threshold, which is taken from its edit at the next refresh.
class COptionPage : public CBitmapPage
{
    Q_OBJECT
public:
    explicit COptionPage(QWidget *parent = nullptr);
    ~COptionPage() override;

    // Both refresh the page, then show the language and the units in the radio buttons.
    void DataChanged() override;
    void SettingsChanged() override;

    // Switches the whole program to language 0..5 and stores the choice.
    void ChooseLanguage(int language);
    // What the Select button does: lets the user pick the external tool.
    void SelectExternalTool();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void CreateControls();
    void ShowLocaleInformation();
    void Refresh();
    void CommitThreshold();
    // Radio buttons from the language and unit mode, and back.
    void ShowChoices();
    void TakeChoices();
    void OnUnitChanged();
    void OnAutoConfirmClicked();
    void OnFetchLogClicked();
    void OnExternalToolClicked();
    void EnableToolPath(bool enable);
    void LayOut();

    std::array<CTransparentButton *, 6> m_languageRadios{};
    std::array<CHoverButton2 *, 6> m_languagePictures{};
    QButtonGroup *m_languages = nullptr;
    CTransparentButton *m_metric = nullptr;
    CTransparentButton *m_imperial = nullptr;
    QButtonGroup *m_units = nullptr;
    CTransparentButton *m_autoUpgrade = nullptr;
    CColorLabel *m_autoUpgradeLabel = nullptr;
    CTransparentButton *m_autoConfirm = nullptr;
    CColorLabel *m_autoConfirmLabel = nullptr;
    CTransparentButton *m_fetchLog = nullptr;
    CColorLabel *m_fetchLogLabel = nullptr;
    CTransparentButton *m_externalTool = nullptr;
    CColorLabel *m_externalToolLabel = nullptr;
    QLineEdit *m_toolPath = nullptr;
    QPushButton *m_select = nullptr;
    CColorLabel *m_thresholdLabel = nullptr;
    QLineEdit *m_threshold = nullptr;
    CColorLabel *m_thresholdUnit = nullptr;
    CColorLabel *m_localeInformation = nullptr;
    QGroupBox *m_frame = nullptr;
    QPushButton *m_defaultButton = nullptr;
    QPushButton *m_fetchData = nullptr;
    // Decided once, when the page is made: without EnableRunExtraEXE the external tool
    // cannot be set up here at all.
    bool m_toolControlsHidden = true;
};
