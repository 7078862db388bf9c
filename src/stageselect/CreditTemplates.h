#pragma once

class Resources;

// Registers the settings popup "CreditPopup" with its nested cloud check.
void RegisterCreditTemplates(Resources& resources);
