# In the evening an undated note made today shows its burn badge; a three-item checklist card
# still shows at least two of its rows above it, with "+1 more" beside the counter.
export TZ=UTC
seed_settings
make_store
created=$(( $(date -d '2027-01-04 10:00:00' +%s) * 1000 ))
insert_note 77777777-7777-4777-8777-777777777777 $'[ ] Tent\n[ ] Stove\n[ ] Map' "$created"

set_clock '2027-01-04 19:30:00'
start_app_on_clock
wait_socket
wait_tray_icon
press_hotkey
wait_for 10 board_visible || fail "the hot key did not drop the board"
board=$(xdotool search --onlyvisible --name '^Vastrelkin Board$' | head -n1)

# The card's boxes in the strip left of the item texts, between the counter line and the
# burn badge (the first card stands at the board's top left): a box is a cluster of rows that
# each cross the strip with its outline, from its top edge to its bottom edge; a line of
# text there ("+2 more") crosses it in no more than a row or two.
boxes() {
    import -silent -window "$board" -crop 16x60+20+113 +repage -depth 8 txt:- 2>/dev/null \
        | sed -n 's/^\([0-9]*\),\([0-9]*\): *(\([0-9]*\),.*/\2 \3/p' \
        | awk '$2 < 190 { n[$1]++ }
               END { boxes = 0; first = -99; last = -99
                     for (y = 0; y <= 60; y++) {
                         if (y < 60 && n[y] < 6) continue
                         if (y == 60 || y > last + 10) {
                             if (last - first >= 5) boxes++
                             first = y
                         }
                         last = y
                     }
                     print boxes }'
}
badge_shown() { # the badge's text, dark on its pill under the rows
    local dark
    dark=$(import -silent -window "$board" -crop 70x11+30+176 +repage -depth 8 txt:- 2>/dev/null \
        | sed -n 's/^[0-9]*,[0-9]*: *(\([0-9]*\),.*/\1/p' | awk '$1 < 150' | wc -l)
    [ "$dark" -ge 10 ]
}
wait_for 5 badge_shown || fail "the evening card shows no burn badge"
two_rows() { [ "$(boxes)" -ge 2 ]; }
wait_for 5 two_rows || fail "the three-item checklist shows $(boxes) rows above the burn badge"
stop_app; [ "$EXIT_STATUS" = 0 ] || fail "vastrelkin did not exit 0"
