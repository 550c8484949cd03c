#!/bin/sh
# Runs a program on the desktop's session bus, or on a private one when there is none.
if [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    exec "$@"
fi
exec dbus-run-session -- "$@"
