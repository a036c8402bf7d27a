/*
 * Hides the cubes when enabled; once the summed frame times pass m_timer1, shows them and hides
 * NoShowUI, skipping null references.
 */
#include "Ppc/anim/activeShow.h"

#include "engine/Time.h"

using engine::Time;

void activeShow::OnEnable() {
    for (auto& cube : cubes)
        if (cube) cube->SetActive(false);
    mtimer = Time::deltaTime;
    // Both timers start from the same frame time, so the wait is m_timer1.
    maxtimer = Time::deltaTime + m_timer1;
}

void activeShow::Update() {
    mtimer += Time::deltaTime;
    if (mtimer <= maxtimer) return;
    for (auto& cube : cubes)
        if (cube) cube->SetActive(true);
    for (auto& ui : NoShowUI)
        if (ui) ui->SetActive(false);
}
