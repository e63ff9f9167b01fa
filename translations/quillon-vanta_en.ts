<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: quillon-vanta [-selectFirst] [-select &lt;title&gt;] [-showLog] [--new-message]
Plans messages and sends them on time.

  -selectFirst     Select the first message of the list.
  -select &lt;title&gt;  Select the first message with this title.
  -showLog         Open the history.
  --new-message    Open the window on a new message, in the copy of the app that
                   runs already if there is one.
  -h, --help       Show this help and exit.
  -v, --version    Show the version and exit.

Environment:
  QVN_DATA_DIR              The folder of the plan, instead of
                            $XDG_DATA_HOME/QuillonVanta.
  QVN_WHATSAPP_ID           The application ids of the WhatsApp client, separated
                            by commas.
  QVN_WHATSAPP_BUSINESS_ID  The same for WhatsApp Business.

See quillon-vanta(1) for more.
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
