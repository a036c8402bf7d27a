/*
 * Writes the current balance into the quota text each time the screen is enabled; the $200.00 is
 * part of the literal and is not computed.
 */
#include "Ppc/ui/ExchangeRule2.h"

#include "Ppc/PpcManager.h"
#include "engine/Format.h"
#include "engine/GameObject.h"

void ExchangeRule2::refresh() {
    if (!txtMemo) return;
    txtMemo->text = "You have got <color=#FF0000>" + engine::Format::Shortest(PpcManager::Instance().getPPC()) +
                    "</color>\nYou can ony enter the\nredemption store after\nreaching at<color=#FF0000> $200.00 </color> quota.";
}

void ExchangeRule2::close() { gameObject()->SetActive(false); }
