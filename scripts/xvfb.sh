# Starts a private Xvfb on a free display and stops it when the calling script
# exits. Sourced by run.sh and bench.sh; curvanel_xvfb LOG sets DISPLAY, with
# the server's own chatter kept in LOG.

curvanel_xvfb() {
    local log=$1
    local display_file
    display_file=$(mktemp)
    # Xvfb reports each busy display it passes over; keep that out of the way.
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$display_file" 2>"$log" &
    curvanel_xvfb_pid=$!
    trap 'kill "$curvanel_xvfb_pid" 2>/dev/null' EXIT
    # Killed or interrupted, exit through the EXIT trap rather than past it.
    trap 'exit 1' INT TERM
    for _ in $(seq 300); do
        [ -s "$display_file" ] && break
        sleep 0.1
    done
    if [ ! -s "$display_file" ]; then
        echo "Xvfb did not start:" >&2
        cat "$log" >&2
        rm -f "$display_file"
        return 1
    fi
    export DISPLAY=":$(head -n1 "$display_file")"
    rm -f "$display_file"
}
