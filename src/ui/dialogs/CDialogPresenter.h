#pragma once

#include "app/DialogService.h"

// Shows the requests of the dialog service in real windows: the question and notice
// dialogs, standard message boxes and the file chooser. Requests from another thread
// are carried to the user-interface thread, which the caller waits for.
class CDialogPresenter
{
public:
    // Installs the windows into the dialog service.
    static void Install();
    // Shows one request modally and returns its answer (user-interface thread).
    static DialogAnswer Present(const DialogRequest &request);
};
