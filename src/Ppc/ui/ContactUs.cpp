/*
 * Copies the address shown on the screen to the clipboard, then closes the screen, confirms with a
 * tip and reports the copy.
 */
#include "Ppc/ui/ContactUs.h"

#include "Ppc/MainControll.h"
#include "Ppc/PpcManager.h"
#include "engine/Application.h"

void ContactUs::OnCopy() {
    std::string email = TextEmail ? TextEmail->text : "";
    engine::Application::SetClipboard(email);
    MainControll* main = MainControll::MainControl();
    if (main) {
        main->closeContactUs();
        main->showGameTip(email + " Success copy");
    }
    PpcManager::Instance().SendDataToService("ContactUs", "ContactUs", "Copy");
}
