#pragma once

// Which account the browser's WhatsApp Web belongs to. The page does not tell a personal account
// from a Business one, so the user says it, in the app's settings (never in the plan file): a
// WhatsApp Business message goes out through WhatsApp Web only when they said it is Business.
namespace WebAccount {

bool isBusiness();
void setBusiness(bool business);

} // namespace WebAccount
