/*
 * Turns a notification permission status into its fixed name, with NotDetermined and any value
 * outside the enum both giving "NotDetermined".
 */
#include "platform/services/Notifications.h"

const char* NotificationPermissionName(NotificationPermission p) {
    switch (p) {
    case NotificationPermission::Denied:
        return "Denied";
    case NotificationPermission::Authorized:
        return "Authorized";
    case NotificationPermission::Provisional:
        return "Provisional";
    case NotificationPermission::Ephemeral:
        return "Ephemeral";
    default:
        return "NotDetermined";
    }
}
