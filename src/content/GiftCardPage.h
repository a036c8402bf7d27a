#pragma once

class MainControll;

namespace content {

// The all-cards page of the gift-card catalogue: the eight channels on one page over the
// catalogue's list, opened by the catalogue's "All cards" button and closed by its "List" button.
// Needs the catalogue panel and the request popup wired into the controller.
void BuildGiftCardPage(MainControll* main);

} // namespace content
