'''A desktop portal for tests (a python3-dbusmock template): RemoteDesktop version 2 with
persist_mode and restore tokens, and the Clipboard interface, as xdg-desktop-portal 1.17+
documents them, forwarding to headless mutter's own remote desktop session so that keys and
pasted text reach the real windows. Debian's portal (1.16) has neither the clipboard nor a
dialog a test can answer reliably; this stands in for it and for the user, who always allows.

It records what a real portal would have done with the user: net.quillonvanta.FakePortal
counts the starts that would have shown the consent dialog (Asked) and those a restore token
let through without it (Restored); ForgetTokens() makes every token handed out so far
invalid, as a revoked or expired permission is. Clipboard=false in the parameters leaves the
Clipboard interface out, as older portals do.

  python3 -m dbusmock --session --template tests/platform/fake_portal.py
'''

import uuid

import dbus
import dbus.lowlevel
from dbusmock import mockobject

BUS_NAME = 'org.freedesktop.portal.Desktop'
MAIN_OBJ = '/org/freedesktop/portal/desktop'
MAIN_IFACE = 'org.freedesktop.portal.RemoteDesktop'
SYSTEM_BUS = False

CLIPBOARD = 'org.freedesktop.portal.Clipboard'
FAKE = 'net.quillonvanta.FakePortal'
MUTTER = 'org.gnome.Mutter.RemoteDesktop'
MUTTER_SESSION = 'org.gnome.Mutter.RemoteDesktop.Session'
KEYBOARD = 1


class Portal:
    '''The portal's state: sessions by handle, the tokens it handed out, what it recorded.'''

    def __init__(self, mock, clipboard):
        self.mock = mock
        self.bus = mock.connection
        self.clipboard = clipboard
        self.sessions = {}
        self.tokens = set()
        self.sender = ''
        # The caller of the method being run: request and session paths carry its name.
        self.bus.add_message_filter(self.note_sender)

    def note_sender(self, _bus, message):
        if message.get_type() == dbus.lowlevel.MESSAGE_TYPE_METHOD_CALL:
            self.sender = message.get_sender() or ''
        return dbus.lowlevel.HANDLER_RESULT_NOT_YET_HANDLED

    def caller_path(self, kind, token):
        return f'{MAIN_OBJ}/{kind}/{self.sender[1:].replace(".", "_")}/{token}'

    def respond(self, options, code, results):
        '''Answers through a Request object, after the call returned, as the portal does.'''
        path = self.caller_path('request', options.get('handle_token', 'r'))
        destination = self.sender

        def emit():
            signal = dbus.lowlevel.SignalMessage(path, 'org.freedesktop.portal.Request', 'Response')
            signal.set_destination(destination)
            signal.append(dbus.UInt32(code), dbus.Dictionary(results, signature='sv'),
                          signature='ua{sv}')
            self.bus.send_message(signal)
            return False

        from gi.repository import GLib
        GLib.timeout_add(20, emit)
        return dbus.ObjectPath(path)

    def mutter(self, path, interface, method, *args):
        proxy = self.bus.get_object(MUTTER, path)
        return proxy.get_dbus_method(method, interface)(*args)

    # org.freedesktop.portal.RemoteDesktop

    def create_session(self, options):
        handle = self.caller_path('session', options.get('session_handle_token', 's'))
        self.sessions[handle] = {'owner': self.sender, 'token': None, 'persist': 0,
                                 'clipboard': False, 'mutter': None}
        self.mock.AddObject(handle, 'org.freedesktop.portal.Session', {}, [
            ('Close', '', '', lambda _self: self.close(handle))])
        return self.respond(options, 0, {'session_handle': handle})

    def select_devices(self, handle, options):
        session = self.sessions[str(handle)]
        session['token'] = options.get('restore_token')
        session['persist'] = int(options.get('persist_mode', 0))
        return self.respond(options, 0, {})

    def start(self, handle, _parent, options):
        session = self.sessions[str(handle)]
        restored = session['token'] in self.tokens
        self.tokens.discard(session['token'])
        counter = 'Restored' if restored else 'Asked'
        self.mock.Set(FAKE, counter, dbus.UInt32(self.mock.Get(FAKE, counter) + 1))
        path = self.mutter('/org/gnome/Mutter/RemoteDesktop', MUTTER, 'CreateSession')
        session['mutter'] = str(path)
        self.mutter(path, MUTTER_SESSION, 'Start')
        results = {'devices': dbus.UInt32(KEYBOARD)}
        if session['clipboard']:
            self.forward_clipboard(str(handle), session)
            results['clipboard_enabled'] = True
        if session['persist']:
            token = str(uuid.uuid4())
            self.tokens.add(token)
            results['restore_token'] = token
            results['persist_mode'] = dbus.UInt32(session['persist'])
        return self.respond(options, 0, results)

    def close(self, handle):
        session = self.sessions.pop(handle, None)
        if session and session['mutter']:
            try:
                self.mutter(session['mutter'], MUTTER_SESSION, 'Stop')
            except dbus.DBusException:
                pass
        self.mock.RemoveObject(handle)

    def key(self, handle, method, value, state):
        session = self.sessions[str(handle)]
        self.mutter(session['mutter'], MUTTER_SESSION, method, dbus.UInt32(value),
                    dbus.Boolean(state))

    # org.freedesktop.portal.Clipboard

    def request_clipboard(self, handle, _options):
        self.sessions[str(handle)]['clipboard'] = True

    def forward_clipboard(self, handle, session):
        path = session['mutter']
        self.mutter(path, MUTTER_SESSION, 'EnableClipboard', dbus.Dictionary({}, signature='sv'))
        owner = session['owner']

        def transfer(mime_type, serial):
            self.mock.log(f'mutter asks for {mime_type} ({serial})')
            self.emit_to(owner, 'SelectionTransfer', 'osu', [handle, mime_type, serial])

        def owner_changed(options):
            self.mock.log(f'mutter: the selection changed: {options!r}')
            self.emit_to(owner, 'SelectionOwnerChanged', 'oa{sv}', [
                handle, {'mime_types': dbus.Array(unpacked(options.get('mime-types')),
                                                  signature='s'),
                         'session_is_owner': bool(options.get('session-is-owner', False))}])

        self.bus.add_signal_receiver(transfer, 'SelectionTransfer', MUTTER_SESSION, MUTTER, path)
        self.bus.add_signal_receiver(owner_changed, 'SelectionOwnerChanged', MUTTER_SESSION,
                                     MUTTER, path)

    def emit_to(self, destination, name, signature, arguments):
        signal = dbus.lowlevel.SignalMessage(MAIN_OBJ, CLIPBOARD, name)
        signal.set_destination(destination)
        signal.append(*arguments, signature=signature)
        self.bus.send_message(signal)

    def clipboard_call(self, handle, method, *args):
        session = self.sessions[str(handle)]
        if not session['clipboard'] or not session['mutter']:
            raise dbus.DBusException('clipboard not enabled for this session',
                                     name='org.freedesktop.DBus.Error.AccessDenied')
        return self.mutter(session['mutter'], MUTTER_SESSION, method, *args)

    def set_selection(self, handle, options):
        types = dbus.Array(options.get('mime_types', []), signature='s')
        self.clipboard_call(handle, 'SetSelection', dbus.Dictionary({'mime-types': types},
                                                                    signature='sv'))

    def selection_write(self, handle, serial):
        return self.clipboard_call(handle, 'SelectionWrite', dbus.UInt32(serial))

    def selection_write_done(self, handle, serial, success):
        self.clipboard_call(handle, 'SelectionWriteDone', dbus.UInt32(serial),
                            dbus.Boolean(success))

    def selection_read(self, handle, mime_type):
        return self.clipboard_call(handle, 'SelectionRead', mime_type)


def unpacked(types):
    '''Mutter's list of types, which its signal sends as a structure of one list.'''
    if isinstance(types, dbus.Struct) and types:
        return types[0]
    return types or []


def load(mock, parameters):
    clipboard = parameters.get('Clipboard', True)
    portal = Portal(mock, clipboard)
    mock.portal = portal
    mock.AddProperties(MAIN_IFACE, dbus.Dictionary({
        'version': dbus.UInt32(2), 'AvailableDeviceTypes': dbus.UInt32(7)}, signature='sv'))
    mock.AddMethods(MAIN_IFACE, [
        ('CreateSession', 'a{sv}', 'o', lambda _self, options: portal.create_session(options)),
        ('SelectDevices', 'oa{sv}', 'o', lambda _self, h, o: portal.select_devices(h, o)),
        ('Start', 'osa{sv}', 'o', lambda _self, h, p, o: portal.start(h, p, o)),
        ('NotifyKeyboardKeycode', 'oa{sv}iu', '',
         lambda _self, h, _o, code, state: portal.key(h, 'NotifyKeyboardKeycode', code, state)),
        ('NotifyKeyboardKeysym', 'oa{sv}iu', '',
         lambda _self, h, _o, sym, state: portal.key(h, 'NotifyKeyboardKeysym', sym, state)),
    ])
    if clipboard:
        mock.AddProperties(CLIPBOARD, dbus.Dictionary({'version': dbus.UInt32(1)},
                                                      signature='sv'))
        mock.AddMethods(CLIPBOARD, [
            ('RequestClipboard', 'oa{sv}', '', lambda _self, h, o: portal.request_clipboard(h, o)),
            ('SetSelection', 'oa{sv}', '', lambda _self, h, o: portal.set_selection(h, o)),
            ('SelectionWrite', 'ou', 'h', lambda _self, h, s: portal.selection_write(h, s)),
            ('SelectionWriteDone', 'oub', '',
             lambda _self, h, s, ok: portal.selection_write_done(h, s, ok)),
            ('SelectionRead', 'os', 'h', lambda _self, h, t: portal.selection_read(h, t)),
        ])
    mock.AddProperties(FAKE, dbus.Dictionary({'Asked': dbus.UInt32(0),
                                              'Restored': dbus.UInt32(0)}, signature='sv'))
    mock.AddMethods(FAKE, [('ForgetTokens', '', '', lambda _self: portal.tokens.clear())])
