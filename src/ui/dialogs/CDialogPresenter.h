#pragma once

#include "app/DialogService.h"

// Shows the requests of the dialog service in real windows: the question and notice
// dialogs, standard message boxes and the file chooser, one at a time: a request that
// comes while another window is open waits until that one has closed. Requests from
// another thread are carried to the user-interface thread, which the caller waits for
// until the answer comes or the request is withdrawn.
class CDialogPresenter
{
public:
    // Installs the windows into the dialog service.
    static void Install();
    // Shows one request modally and returns its answer (user-interface thread).
    static DialogAnswer Present(const DialogRequest &request);
    // Requests from other threads still waiting for their answer.
    static int WaitingFromOtherThreads();
};
