# OK stores the pages that were shown, clamped to their sliders' ranges; the
# reset buttons and Escape store nothing.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/config_lib.sh"
e2e_start

general_defaults='Speed REG_DWORD 0xa
MinTime REG_DWORD 0x3c
MaxTime REG_DWORD 0x3c
ClearScreen REG_DWORD 0x19
MaxColors REG_DWORD 0x1
UseShapes REG_DWORD 0x32
UseCurves REG_DWORD 0x32'

# Nothing stored yet: OK writes the seven general keys with their defaults and
# leaves the Animation page's keys alone.
open_sheet
close_sheet Return
expect_settings "a first OK stores the general defaults only" <<<"$general_defaults"

# Values out of range and of the wrong type.
preset 'Speed=dword:000001f4' 'MinTime=dword:000000c8' 'MaxTime=dword:00000064' 'ClearScreen="often"' \
  'MaxColors=dword:ffffffe7' 'UseShapes=dword:ffffffff' 'UseCurves=dword:00000046' \
  'Animation=dword:00000096' 'UseAnimation=dword:00000007' 'InstallFolder="C:\\Mirrowen2\\"'
open_sheet
close_sheet Return
expect_settings "OK stores the general values held in range, with the maximum time raised" <<'END'
Speed REG_DWORD 0x64
MinTime REG_DWORD 0xc8
MaxTime REG_DWORD 0xc8
ClearScreen REG_DWORD 0x19
MaxColors REG_DWORD 0xfffffff6
UseShapes REG_DWORD 0x0
UseCurves REG_DWORD 0x46
Animation REG_DWORD 0x96
UseAnimation REG_DWORD 0x7
InstallFolder REG_SZ C:\Mirrowen2\
END

# Untick the box on the Animation page, go back to General and press OK.
open_sheet
show_tab 1
press alt+u
show_tab 0
press alt+s  # the focus to a slider, so that Return means OK
close_sheet Return
expect_settings "the unticked box stores UseAnimation 0 and the slider its value held in range" <<'END'
Speed REG_DWORD 0x64
MinTime REG_DWORD 0xc8
MaxTime REG_DWORD 0xc8
ClearScreen REG_DWORD 0x19
MaxColors REG_DWORD 0xfffffff6
UseShapes REG_DWORD 0x0
UseCurves REG_DWORD 0x46
Animation REG_DWORD 0x64
UseAnimation REG_DWORD 0x0
InstallFolder REG_SZ C:\Mirrowen2\
END
before=$(stored_settings)

# Both reset buttons, then Escape: nothing changes.
open_sheet
press alt+r
show_tab 1
press alt+r
[ "$(stored_settings)" = "$before" ] || fail "the open sheet wrote settings"
close_sheet Escape
[ "$(stored_settings)" = "$before" ] || fail "reset and Escape changed the settings: $(stored_settings)"
pass "reset then Escape changes nothing"

# Both reset buttons, then OK: the defaults.
open_sheet
press alt+r
show_tab 1
press alt+r
show_tab 0
press alt+s
close_sheet Return
expect_settings "reset then OK stores the defaults" <<END
$general_defaults
Animation REG_DWORD 0x64
UseAnimation REG_DWORD 0x1
InstallFolder REG_SZ C:\Mirrowen2\\
END
