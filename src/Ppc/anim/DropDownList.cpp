/*
 * Looks up the list and the chosen-country element once in Start, folds the list, and on a click
 * copies the row's text and sprite upward.
 */
#include "Ppc/anim/DropDownList.h"

#include "engine/Graphic.h"

using namespace engine;

void DropDownList::Start() {
    Candidate = gameObject()->FindOrReport("DownList");
    topObj = gameObject()->FindOrReport("top_icon");
    if (Candidate) Candidate->SetActive(false);
}

void DropDownList::Candidate_OnClick(GameObject* item) {
    if (item && topObj) {
        GameObject* fromText = item->FindOrReport("Text_country");
        GameObject* toText = topObj->FindOrReport("Text_country");
        Text* src = fromText ? fromText->GetComponent<Text>() : nullptr;
        Text* dst = toText ? toText->GetComponent<Text>() : nullptr;
        // Name and flag are copied independently, so a row lacking one part still passes on the
        // other.
        if (src && dst) dst->text = src->text;

        GameObject* fromFlag = item->FindOrReport("Image_flag");
        GameObject* toFlag = topObj->FindOrReport("Image_flag");
        Image* srcImage = fromFlag ? fromFlag->GetComponent<Image>() : nullptr;
        Image* dstImage = toFlag ? toFlag->GetComponent<Image>() : nullptr;
        if (srcImage && dstImage) dstImage->sprite = srcImage->sprite;
    }
    // Outside the test above, so the list folds even for a null row.
    if (Candidate) Candidate->SetActive(false);
}
