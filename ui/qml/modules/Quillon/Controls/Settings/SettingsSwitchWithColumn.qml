import QtQuick 2.15

KorvelSettingsSwitchWithColumn { carrier: false }
