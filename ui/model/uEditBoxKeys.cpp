#include "uEditBoxKeys.h"

namespace {

// The virtual-key codes an edit box answers (winuser.h's values).
enum : unsigned {
  KeyBack = 0x08, KeyEnd = 0x23, KeyHome = 0x24, KeyLeft = 0x25, KeyRight = 0x27, KeyInsert = 0x2D, KeyDelete = 0x2E,
};

}  // namespace

bool EditBoxKey(unsigned AKey, bool ACtrl, bool AShift, bool AAlt) {
  (void)AShift;  // Shift only widens the selection of the same keys
  if (AAlt) return false;
  switch (AKey) {
    case KeyBack:
    case KeyDelete:
    case KeyInsert:
    case KeyHome:
    case KeyEnd:
    case KeyLeft:
    case KeyRight: return true;
    case 'A':
    case 'C':
    case 'V':
    case 'X':
    case 'Y':
    case 'Z': return ACtrl;
    default: return false;
  }
}
