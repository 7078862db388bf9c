/*
 * Fills the credits' two localised texts and a version line made from the device's version string,
 * skipping a label that is not set.
 */
#include "screens/CreditPopup.h"

#include "frame/GameUtil.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Text.h"

void CreditPopup::SetTexts() {
    if (creditText) creditText->text = GameUtil::GetTextValue("credit", creditText.get());
    if (creditPeopleText)
        creditPeopleText->text = GameUtil::GetTextValue("creditPeople", creditPeopleText.get());
    if (_versionText) _versionText->text = "Version v" + runtime().device.version;
}
