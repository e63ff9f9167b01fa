<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="en">
<context>
    <name>AppStart</name>
    <message>
        <source>Quillon Vanta is already running with the plan in %1, but it did not answer. Nothing was started.
</source>
        <translation>O Quillon Vanta já está em execução com a programação em %1, mas não respondeu. Nada foi iniciado.
</translation>
    </message>
    <message>
        <source>Quillon Vanta did not start: it cannot tell whether it is already running with the plan in %1 (%2), and two running at once could send a message twice.
</source>
        <translation>O Quillon Vanta não foi iniciado: não é possível saber se ele já está em execução com a programação em %1 (%2), e dois em execução ao mesmo tempo poderiam enviar uma mensagem duas vezes.
</translation>
    </message>
</context>
<context>
    <name>AttentionLine</name>
    <message>
        <source>Send now</source>
        <translation>Enviar agora</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Dispensar</translation>
    </message>
    <message>
        <source>Not sent on %1: %2</source>
        <translation>Não enviada em %1: %2</translation>
    </message>
</context>
<context>
    <name>Channels</name>
    <message>
        <source>SMS / iMessage</source>
        <translation>SMS / iMessage</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>E-mail</translation>
    </message>
    <message>
        <source>Another app (you tap to post)</source>
        <translation>Outro app (você toca para publicar)</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: quillon-vanta [-selectFirst] [-select &lt;title&gt;] [-showLog] [--new-message]
                     [--background]
       quillon-vanta --list [--json]
Plans messages and sends them on time.

  -selectFirst     Select the first message of the list.
  -select &lt;title&gt;  Select the first message with this title.
  -showLog         Open the history.
  --new-message    Open the window on a new message, in the copy of the app that
                   runs already if there is one.
  --background     Run without opening the window, as when started at login;
                   starting the app again opens it.
  --list           Print the planned messages in order of their next time (next
                   time, title, channel, recipients, paused; separated by tabs)
                   and exit. It only reads the plan, so it is safe while the app
                   runs.
  --list --json    The same as a JSON array.
  -h, --help       Show this help and exit.
  -v, --version    Show the version and exit.

Environment:
  QVN_DATA_DIR              The folder of the plan, instead of
                            $XDG_DATA_HOME/QuillonVanta.
  QVN_WHATSAPP_ID           The application ids of the WhatsApp client, separated
                            by commas.
  QVN_WHATSAPP_BUSINESS_ID  The same for WhatsApp Business.
  QVN_WHATSAPP_WEB          The address of WhatsApp Web, used when no client runs
                            (https://web.whatsapp.com by default).

See quillon-vanta(1) for more.
</source>
        <translation>Uso: quillon-vanta [-selectFirst] [-select &lt;título&gt;] [-showLog] [--new-message]
                   [--background]
     quillon-vanta --list [--json]
Programa mensagens e as envia na hora certa.

  -selectFirst     Seleciona a primeira mensagem da lista.
  -select &lt;título&gt; Seleciona a primeira mensagem com este título.
  -showLog         Abre o histórico.
  --new-message    Abre a janela com uma mensagem nova, na cópia do app que já
                   estiver em execução, se houver uma.
  --background     Executa sem abrir a janela, como ao iniciar com a sessão;
                   abrir o app de novo mostra a janela.
  --list           Mostra as mensagens programadas na ordem do próximo envio
                   (próximo envio, título, canal, destinatários, pausada;
                   separados por tabulações) e sai. Só lê a programação, então
                   pode ser usado com o app em execução.
  --list --json    O mesmo, como um array JSON.
  -h, --help       Mostra esta ajuda e sai.
  -v, --version    Mostra a versão e sai.

Variáveis de ambiente:
  QVN_DATA_DIR              A pasta da programação, em vez de
                            $XDG_DATA_HOME/QuillonVanta.
  QVN_WHATSAPP_ID           Os ids de aplicativo do cliente do WhatsApp,
                            separados por vírgulas.
  QVN_WHATSAPP_BUSINESS_ID  O mesmo para o WhatsApp Business.
  QVN_WHATSAPP_WEB          O endereço do WhatsApp Web, usado quando nenhum
                            cliente está em execução (por padrão,
                            https://web.whatsapp.com).

Veja quillon-vanta(1) para mais detalhes.
</translation>
    </message>
    <message>
        <source>%1 needs a value.</source>
        <translation>%1 precisa de um valor.</translation>
    </message>
    <message>
        <source>Unknown option: %1</source>
        <translation>Opção desconhecida: %1</translation>
    </message>
    <message>
        <source>Unexpected argument: %1</source>
        <translation>Argumento inesperado: %1</translation>
    </message>
    <message>
        <source>--json goes with --list.</source>
        <translation>--json só vale junto com --list.</translation>
    </message>
</context>
<context>
    <name>DurableFile</name>
    <message>
        <source>could not follow the symbolic link</source>
        <translation>não foi possível seguir o link simbólico</translation>
    </message>
    <message>
        <source>could not create the temporary file</source>
        <translation>não foi possível criar o arquivo temporário</translation>
    </message>
    <message>
        <source>could not write</source>
        <translation>não foi possível gravar</translation>
    </message>
    <message>
        <source>could not sync</source>
        <translation>não foi possível sincronizar</translation>
    </message>
    <message>
        <source>could not close</source>
        <translation>não foi possível fechar</translation>
    </message>
    <message>
        <source>could not rename</source>
        <translation>não foi possível renomear</translation>
    </message>
    <message>
        <source>could not sync the folder</source>
        <translation>não foi possível sincronizar a pasta</translation>
    </message>
</context>
<context>
    <name>Editor</name>
    <message>
        <source>Subject</source>
        <translation>Assunto</translation>
    </message>
    <message>
        <source>Title (only you see it)</source>
        <translation>Título (só você vê)</translation>
    </message>
    <message>
        <source>Send through</source>
        <translation>Enviar por</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Para</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Prévia</translation>
    </message>
    <message>
        <source>{first} and {name} are replaced with each person&apos;s name; {date} and {day} with the day it is sent.</source>
        <translation>{first} e {name} são substituídos pelo nome de cada pessoa; {date} e {day}, pelo dia do envio.</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Mensagem</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Pausada</translation>
    </message>
    <message>
        <source>Date and time</source>
        <translation>Data e hora</translation>
    </message>
    <message>
        <source>Repeat</source>
        <translation>Repetir</translation>
    </message>
    <message>
        <source>When</source>
        <translation>Quando</translation>
    </message>
    <message>
        <source>Every %1 days</source>
        <translation>A cada %1 dias</translation>
    </message>
    <message>
        <source>Save message</source>
        <translation>Salvar mensagem</translation>
    </message>
    <message>
        <source>Message text</source>
        <translation>Texto da mensagem</translation>
    </message>
    <message>
        <source>Apply change to use it; Done keeps the old time.</source>
        <translation>Aplique a alteração para usá-la; Concluído mantém o horário anterior.</translation>
    </message>
    <message>
        <source>Apply change</source>
        <translation>Aplicar alteração</translation>
    </message>
    <message>
        <source>Every 1 day</source>
        <translation>A cada 1 dia</translation>
    </message>
</context>
<context>
    <name>EditorFooter</name>
    <message>
        <source>Send now</source>
        <translation>Enviar agora</translation>
    </message>
    <message>
        <source>A new message stays paused until you press Save message.</source>
        <translation>Uma mensagem nova fica pausada até você clicar em Salvar mensagem.</translation>
    </message>
    <message>
        <source>Save message</source>
        <translation>Salvar mensagem</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Excluir</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Concluído</translation>
    </message>
    <message>
        <source>Every change is saved as you make it.</source>
        <translation>Cada alteração é salva assim que você a faz.</translation>
    </message>
    <message>
        <source>Apply change</source>
        <translation>Aplicar alteração</translation>
    </message>
    <message>
        <source>Not saved</source>
        <translation>Não salvo</translation>
    </message>
    <message>
        <source>Saved, except the new time</source>
        <translation>Salvo, exceto o novo horário</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>Salvo</translation>
    </message>
</context>
<context>
    <name>EditorRules</name>
    <message>
        <source>Each address needs an @.</source>
        <translation>Cada endereço precisa de um @.</translation>
    </message>
    <message>
        <source>Each person needs a number with country code; each group needs its name.</source>
        <translation>Cada pessoa precisa de um número com código do país, e cada grupo, do seu nome.</translation>
    </message>
    <message>
        <source>At the time, the message is copied and you get a notice: paste it into Instagram, TikTok, YouTube or any app and post it.</source>
        <translation>Na hora marcada, a mensagem é copiada e você recebe um aviso: cole-a no Instagram, TikTok, YouTube ou em qualquer app e publique.</translation>
    </message>
    <message>
        <source>At the time, %1 opens with the message ready and you press Send.</source>
        <translation>Na hora marcada, o app de %1 abre com a mensagem pronta, e é só clicar em Enviar.</translation>
    </message>
    <message>
        <source>Add another person or group</source>
        <translation>Adicionar outra pessoa ou grupo</translation>
    </message>
    <message>
        <source>Add another address</source>
        <translation>Adicionar outro endereço</translation>
    </message>
    <message>
        <source>Group name, exactly as in WhatsApp</source>
        <translation>Nome do grupo, exatamente como no WhatsApp</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>E-mail address</source>
        <translation>Endereço de e-mail</translation>
    </message>
    <message>
        <source>Number with country code</source>
        <translation>Número com código do país</translation>
    </message>
    <message>
        <source>This time has passed: the message is finished.</source>
        <translation>Este horário já passou: a mensagem está concluída.</translation>
    </message>
    <message>
        <source>This time has passed: it goes out at once.</source>
        <translation>Este horário já passou: ela será enviada imediatamente.</translation>
    </message>
    <message>
        <source>This time has passed: it will be logged as missed, not sent.</source>
        <translation>Este horário já passou: ela será registrada como perdida, e não enviada.</translation>
    </message>
    <message>
        <source>Then the message is finished.</source>
        <translation>Depois disso, a mensagem está concluída.</translation>
    </message>
    <message>
        <source>At the time, %1 opens with the message ready and you press Send.</source>
        <comment>an application&apos;s name</comment>
        <translation>Na hora, %1 abre com a mensagem pronta e você toca em Enviar.</translation>
    </message>
</context>
<context>
    <name>EmptyState</name>
    <message>
        <source>Write it now. It goes out on time.</source>
        <translation>Escreva agora. A mensagem sai na hora certa.</translation>
    </message>
    <message>
        <source>Pick a message to see it here.</source>
        <translation>Escolha uma mensagem para vê-la aqui.</translation>
    </message>
    <message>
        <source>Press %1 to plan a message, or import a list of names, numbers and dates.</source>
        <translation>Pressione %1 para programar uma mensagem ou importe uma lista de nomes, números e datas.</translation>
    </message>
    <message>
        <source>Or press %1 to plan a new one.</source>
        <translation>Ou pressione %1 para programar uma nova.</translation>
    </message>
</context>
<context>
    <name>FilledPreview</name>
    <message>
        <source>%1 and %2</source>
        <translation>%1 e %2</translation>
    </message>
    <message>
        <source>%1 stays empty: %2</source>
        <translation>%1 fica vazio: %2</translation>
    </message>
    <message>
        <source>%1 stay empty: %2</source>
        <translation>%1 ficam vazios: %2</translation>
    </message>
    <message>
        <source>A recipient not filled in yet</source>
        <translation>Um destinatário ainda não preenchido</translation>
    </message>
    <message>
        <source>this recipient has no name.</source>
        <translation>este destinatário não tem nome.</translation>
    </message>
    <message>
        <source>Everyone who reads it in %1</source>
        <translation>Todos que a leem no %1</translation>
    </message>
    <message>
        <source>the app you post in</source>
        <translation>app em que você publica</translation>
    </message>
    <message>
        <source>No recipient yet</source>
        <translation>Nenhum destinatário ainda</translation>
    </message>
    <message>
        <source>%1 hands one text to everyone: they all get the same text.</source>
        <translation>%1 entrega um só texto a todos: todos recebem o mesmo texto.</translation>
    </message>
    <message>
        <source>The app you post in</source>
        <translation>O app em que você publica</translation>
    </message>
    <message>
        <source>%1 is filled from %2, the first recipient, for everyone.</source>
        <translation>%1 é preenchido com %2, o primeiro destinatário, para todos.</translation>
    </message>
    <message>
        <source>%1 are filled from %2, the first recipient, for everyone.</source>
        <translation>%1 são preenchidos com %2, o primeiro destinatário, para todos.</translation>
    </message>
    <message>
        <source>there is no recipient whose name could fill it.</source>
        <translation>não há destinatário cujo nome possa preenchê-lo.</translation>
    </message>
    <message>
        <source>the first recipient has no name.</source>
        <translation>o primeiro destinatário não tem nome.</translation>
    </message>
</context>
<context>
    <name>HandOver</name>
    <message>
        <source>Not handed over: </source>
        <translation>Não repassada: </translation>
    </message>
    <message>
        <source>your e-mail app</source>
        <translation>seu app de e-mail</translation>
    </message>
    <message>
        <source>the app you post in (the text is copied, paste it there)</source>
        <translation>o app em que você publica (o texto foi copiado, cole-o lá)</translation>
    </message>
    <message>
        <source>your app (text copied)</source>
        <translation>seu app (texto copiado)</translation>
    </message>
    <message>
        <source>the message is too long to open in another app</source>
        <translation>a mensagem é longa demais para abrir em outro app</translation>
    </message>
    <message>
        <source>the %1: link could not be opened</source>
        <translation>não foi possível abrir o link %1:</translation>
    </message>
    <message>
        <source>%1. The text is on the clipboard.</source>
        <translation>%1. O texto está na área de transferência.</translation>
    </message>
    <message>
        <source>Handed over: the message is ready in %1. You press Send.</source>
        <translation>Repassada: a mensagem está pronta em %1. Você clica em Enviar.</translation>
    </message>
    <message>
        <source>Ready to send in %1. Press Send.</source>
        <translation>Pronta para enviar em %1. Clique em Enviar.</translation>
    </message>
</context>
<context>
    <name>HistoryDialog</name>
    <message>
        <source>History</source>
        <translation>Histórico</translation>
    </message>
    <message>
        <source>Export CSV…</source>
        <translation>Exportar CSV…</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Concluído</translation>
    </message>
    <message>
        <source>Show outcome</source>
        <translation>Mostrar resultado</translation>
    </message>
    <message>
        <source>All outcomes</source>
        <translation>Todos os resultados</translation>
    </message>
    <message>
        <source>Not sent or missed</source>
        <translation>Não enviadas ou perdidas</translation>
    </message>
    <message>
        <source>Show message</source>
        <translation>Mostrar mensagem</translation>
    </message>
    <message>
        <source>Nothing has been sent yet.</source>
        <translation>Nada foi enviado ainda.</translation>
    </message>
    <message>
        <source>Nothing matches this filter.</source>
        <translation>Nada corresponde a este filtro.</translation>
    </message>
    <message>
        <source>All messages</source>
        <translation>Todas as mensagens</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Sem título</translation>
    </message>
    <message>
        <source>Export History</source>
        <translation>Exportar histórico</translation>
    </message>
    <message>
        <source>Quillon Vanta history.csv</source>
        <translation>Histórico do Quillon Vanta.csv</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Arquivos CSV (*.csv)</translation>
    </message>
    <message>
        <source>The history could not be exported: %1</source>
        <translation>Não foi possível exportar o histórico: %1</translation>
    </message>
</context>
<context>
    <name>HistoryOutcomes</name>
    <message>
        <source>Sent</source>
        <translation>Enviada</translation>
    </message>
    <message>
        <source>Handed over</source>
        <translation>Repassada</translation>
    </message>
    <message>
        <source>Not sent</source>
        <translation>Não enviada</translation>
    </message>
    <message>
        <source>Waiting in WhatsApp</source>
        <translation>Aguardando no WhatsApp</translation>
    </message>
</context>
<context>
    <name>ImportFlow</name>
    <message>
        <source>Import a list</source>
        <translation>Importar uma lista</translation>
    </message>
    <message>
        <source>Comma-separated, tab-separated or plain text (*.csv *.tsv *.tab *.txt *.text)</source>
        <translation>Separado por vírgulas, por tabulações ou texto simples (*.csv *.tsv *.tab *.txt *.text)</translation>
    </message>
    <message>
        <source> They are on; open each to check it.</source>
        <translation> Elas estão ativas; abra cada uma para conferir.</translation>
    </message>
    <message>
        <source> They are paused; open each, check it, and switch it on.</source>
        <translation> Elas estão pausadas; abra cada uma, confira e ative.</translation>
    </message>
    <message>
        <source>Lists and contacts (*.csv *.tsv *.tab *.txt *.text *.vcf *.vcard)</source>
        <translation>Listas e contatos (*.csv *.tsv *.tab *.txt *.text *.vcf *.vcard)</translation>
    </message>
    <message>
        <source>Contacts (*.vcf *.vcard)</source>
        <translation>Contatos (*.vcf *.vcard)</translation>
    </message>
    <message numerus="yes">
        <source>Imported %n message (left out: %1; dates not read: %2).</source>
        <translation>
            <numerusform>%n mensagem importada (deixadas de fora: %1; datas não lidas: %2).</numerusform>
            <numerusform>%n mensagem importada (deixadas de fora: %1; datas não lidas: %2).</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Imported %n messages (left out: %1; dates not read: %2).</source>
        <translation>
            <numerusform>%n mensagens importadas (deixadas de fora: %1; datas não lidas: %2).</numerusform>
            <numerusform>%n mensagens importadas (deixadas de fora: %1; datas não lidas: %2).</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ImportPreviewDialog</name>
    <message>
        <source>Import %1</source>
        <translation>Importar %1</translation>
    </message>
    <message>
        <source>Reading “%1”…</source>
        <translation>Lendo “%1”…</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Nome:</translation>
    </message>
    <message>
        <source>Address:</source>
        <translation>Endereço:</translation>
    </message>
    <message>
        <source>Message:</source>
        <translation>Mensagem:</translation>
    </message>
    <message>
        <source>Date:</source>
        <translation>Data:</translation>
    </message>
    <message>
        <source>Send by:</source>
        <translation>Enviar por:</translation>
    </message>
    <message>
        <source>Birthdays: every year at</source>
        <translation>Aniversários: todo ano às</translation>
    </message>
    <message>
        <source>Encoding:</source>
        <translation>Codificação:</translation>
    </message>
    <message>
        <source>Add them paused</source>
        <translation>Adicionar pausadas</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importar</translation>
    </message>
    <message>
        <source>Column %1</source>
        <translation>Coluna %1</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Nenhuma</translation>
    </message>
    <message>
        <source>Given + Family name</source>
        <translation>Nome + Sobrenome</translation>
    </message>
    <message>
        <source>%1 of %2 rows ticked.</source>
        <translation>%1 de %2 linhas marcadas.</translation>
    </message>
    <message>
        <source>Import a list</source>
        <translation>Importar uma lista</translation>
    </message>
    <message>
        <source>Add %1 messages to the plan?</source>
        <translation>Adicionar %1 mensagens à programação?</translation>
    </message>
    <message>
        <source>Every message is kept in one plan file, so a plan this large makes every start and every change slower.</source>
        <translation>Todas as mensagens ficam em um único arquivo de programação; uma programação deste tamanho deixa cada início e cada alteração mais lentos.</translation>
    </message>
    <message>
        <source>Add Them</source>
        <translation>Adicionar</translation>
    </message>
    <message>
        <source>Day first</source>
        <translation>Dia primeiro</translation>
    </message>
    <message>
        <source>Month first</source>
        <translation>Mês primeiro</translation>
    </message>
    <message>
        <source>Happy birthday, {first}!</source>
        <translation>Feliz aniversário, {first}!</translation>
    </message>
    <message>
        <source>Sent to every row without a message of its own; {first} and {name} become the person&apos;s name.</source>
        <translation>Enviada a cada linha sem mensagem própria; {first} e {name} viram o nome da pessoa.</translation>
    </message>
    <message>
        <source>Text for rows without one:</source>
        <translation>Texto para linhas sem texto:</translation>
    </message>
    <message>
        <source>Time of the birthday messages</source>
        <translation>Horário das mensagens de aniversário</translation>
    </message>
    <message>
        <source>Comma</source>
        <translation>Vírgula</translation>
    </message>
    <message>
        <source>Semicolon</source>
        <translation>Ponto e vírgula</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Tabulação</translation>
    </message>
    <message>
        <source>Separator:</source>
        <translation>Separador:</translation>
    </message>
    <message>
        <source>Rows of the file and what each becomes</source>
        <translation>Linhas do arquivo e o que cada uma se torna</translation>
    </message>
    <message>
        <source>None: the names are WhatsApp groups</source>
        <translation>Nenhum: os nomes são grupos do WhatsApp</translation>
    </message>
    <message>
        <source>Mobile number (from the Type columns)</source>
        <translation>Número de celular (pelas colunas de tipo)</translation>
    </message>
    <message>
        <source>Birth Year + Month + Day</source>
        <translation>Ano + mês + dia de nascimento</translation>
    </message>
    <message numerus="yes">
        <source>Import %Ln message</source>
        <translation>
            <numerusform>Importar %Ln mensagem</numerusform>
            <numerusform>Importar %Ln mensagem</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Import %Ln messages</source>
        <translation>
            <numerusform>Importar %Ln mensagens</numerusform>
            <numerusform>Importar %Ln mensagens</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ImportPreviewModel</name>
    <message>
        <source>No name or address</source>
        <translation>Sem nome ou endereço</translation>
    </message>
    <message>
        <source>Not an e-mail address</source>
        <translation>Não é um endereço de e-mail</translation>
    </message>
    <message>
        <source>Not a number for %1</source>
        <translation>Não é um número de %1</translation>
    </message>
    <message>
        <source>Already planned</source>
        <translation>Já programada</translation>
    </message>
    <message>
        <source>Date not read</source>
        <translation>Data não lida</translation>
    </message>
    <message>
        <source>%1, every year</source>
        <translation>%1, todo ano</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importar</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Address</source>
        <translation>Endereço</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Mensagem</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Becomes</source>
        <translation>Resultado</translation>
    </message>
    <message>
        <source>First time</source>
        <translation>Primeiro envio</translation>
    </message>
    <message>
        <source>Problem</source>
        <translation>Problema</translation>
    </message>
    <message>
        <source>No number: choose an address column</source>
        <translation>Sem número: escolha uma coluna de endereço</translation>
    </message>
    <message>
        <source>No birthday</source>
        <translation>Sem aniversário</translation>
    </message>
    <message>
        <source>This date has passed: switch on Birthdays or pick a date</source>
        <translation>Esta data já passou: ative Aniversários ou escolha uma data</translation>
    </message>
    <message>
        <source>No message text: give one for all rows above</source>
        <translation>Sem texto da mensagem: informe um para todas as linhas acima</translation>
    </message>
</context>
<context>
    <name>LinuxDesktop</name>
    <message>
        <source>could not remove %1</source>
        <translation>não foi possível remover %1</translation>
    </message>
    <message>
        <source>could not create the folder of %1</source>
        <translation>não foi possível criar a pasta de %1</translation>
    </message>
    <message>
        <source>could not write %1: %2</source>
        <translation>não foi possível gravar %1: %2</translation>
    </message>
</context>
<context>
    <name>ListCommand</name>
    <message>
        <source>No planned messages.
</source>
        <translation>Nenhuma mensagem programada.
</translation>
    </message>
    <message>
        <source>no next time</source>
        <translation>sem próximo envio</translation>
    </message>
    <message>
        <source>(no title)</source>
        <translation>(sem título)</translation>
    </message>
    <message>
        <source>paused</source>
        <translation>pausada</translation>
    </message>
    <message>
        <source>it is not a regular file (a folder, a device or a pipe)</source>
        <translation>não é um arquivo comum (é uma pasta, um dispositivo ou um pipe)</translation>
    </message>
    <message>
        <source>it is larger than %1 MB</source>
        <translation>é maior que %1 MB</translation>
    </message>
    <message>
        <source>Cannot read %1: %2
</source>
        <translation>Não foi possível ler %1: %2
</translation>
    </message>
    <message>
        <source>Cannot read %1: %2%3
</source>
        <translation>Não foi possível ler %1: %2%3
</translation>
    </message>
</context>
<context>
    <name>ListFile</name>
    <message>
        <source>The file is larger than 100 MB, too large for a list of messages. Split it into smaller files and import them one by one.</source>
        <translation>O arquivo tem mais de 100 MB, grande demais para uma lista de mensagens. Divida-o em arquivos menores e importe um por um.</translation>
    </message>
    <message>
        <source>“%1” is not a regular file (it is a folder, a device or a pipe), so it cannot be imported. Choose a list file.</source>
        <translation>“%1” não é um arquivo comum (é uma pasta, um dispositivo ou um pipe), então não pode ser importado. Escolha um arquivo de lista.</translation>
    </message>
    <message>
        <source>“%1” could not be read: %2.</source>
        <translation>Não foi possível ler “%1”: %2.</translation>
    </message>
</context>
<context>
    <name>ListImport</name>
    <message>
        <source>The file is empty.</source>
        <translation>O arquivo está vazio.</translation>
    </message>
    <message>
        <source>No column called Name, Number, Phone or Email was found in the first line.</source>
        <translation>Nenhuma coluna chamada Name, Number, Phone ou Email foi encontrada na primeira linha.</translation>
    </message>
</context>
<context>
    <name>Loaded</name>
    <message>
        <source>The encoding %1 is not known.</source>
        <translation>A codificação %1 não é conhecida.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Quillon Vanta</source>
        <translation>Quillon Vanta</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>importação</translation>
    </message>
    <message>
        <source>Request a feature</source>
        <translation>Sugerir um recurso</translation>
    </message>
    <message>
        <source>No app on this computer writes e-mail. To request a feature, write to %1.</source>
        <translation>Nenhum app deste computador escreve e-mails. Para sugerir um recurso, escreva para %1.</translation>
    </message>
</context>
<context>
    <name>MessageCommands</name>
    <message>
        <source>New message</source>
        <translation>Nova mensagem</translation>
    </message>
    <message>
        <source>New Message</source>
        <translation>nova mensagem</translation>
    </message>
    <message>
        <source>%1 (copy)</source>
        <translation>%1 (cópia)</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>duplicação</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>pausa</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>retomada</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>exclusão</translation>
    </message>
</context>
<context>
    <name>MessageListModel</name>
    <message>
        <source>%1, needs attention</source>
        <translation>%1, precisa de atenção</translation>
    </message>
</context>
<context>
    <name>MessageOrder</name>
    <message>
        <source>Next up</source>
        <translation>A seguir</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>Em pausa</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>Concluída</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Sem título</translation>
    </message>
    <message>
        <source>Next: %1</source>
        <translation>Próximo envio: %1</translation>
    </message>
</context>
<context>
    <name>NextTimes</name>
    <message>
        <source>%1th</source>
        <translation>dia %1</translation>
    </message>
    <message>
        <source>%1st</source>
        <translation>dia %1</translation>
    </message>
    <message>
        <source>%1nd</source>
        <translation>dia %1</translation>
    </message>
    <message>
        <source>%1rd</source>
        <translation>dia %1</translation>
    </message>
    <message>
        <source>%1 or %2</source>
        <translation>%1 ou %2</translation>
    </message>
    <message>
        <source>the start, not a %1</source>
        <translation>o início, que não é %1</translation>
    </message>
    <message>
        <source>%1 has no %2</source>
        <translation>%1 não tem %2</translation>
    </message>
    <message>
        <source>%1 does not exist on %2: clocks go forward</source>
        <translation>%1 não existe em %2: os relógios são adiantados</translation>
    </message>
    <message>
        <source>the first of two %1s</source>
        <translation>o primeiro de dois horários %1</translation>
    </message>
    <message>
        <source>the second of two %1s</source>
        <translation>o segundo de dois horários %1</translation>
    </message>
</context>
<context>
    <name>NextTimesView</name>
    <message>
        <source>No further times: the message will not be sent again.</source>
        <translation>Sem próximos envios: a mensagem não será enviada de novo.</translation>
    </message>
    <message>
        <source>Start on the next chosen day</source>
        <translation>Começar no próximo dia escolhido</translation>
    </message>
    <message>
        <source>Next times once resumed</source>
        <translation>Próximos envios depois de retomar</translation>
    </message>
    <message>
        <source>Next times</source>
        <translation>Próximos envios</translation>
    </message>
</context>
<context>
    <name>PlanFile</name>
    <message>
        <source>The number %1 cannot be represented as a double.</source>
        <translation>O número %1 não pode ser representado como double.</translation>
    </message>
    <message>
        <source>The data is nested deeper than %1 levels.</source>
        <translation>Os dados estão aninhados em mais de %1 níveis.</translation>
    </message>
    <message>
        <source>The data is not valid JSON: a lone low surrogate escape in the string that ends at offset %1.</source>
        <translation>Os dados não são um JSON válido: um escape de surrogate baixo isolado na string que termina na posição %1.</translation>
    </message>
    <message>
        <source>The data is not valid JSON: a NUL character at offset %1.</source>
        <translation>Os dados não são um JSON válido: um caractere NUL na posição %1.</translation>
    </message>
    <message>
        <source>The data is not valid UTF-8.</source>
        <translation>Os dados não são UTF-8 válido.</translation>
    </message>
    <message>
        <source>The data is not valid JSON: %1 (offset %2).</source>
        <translation>Os dados não são um JSON válido: %1 (posição %2).</translation>
    </message>
    <message>
        <source>a Boolean</source>
        <translation>um booleano</translation>
    </message>
    <message>
        <source>an object</source>
        <translation>um objeto</translation>
    </message>
    <message>
        <source>an array</source>
        <translation>um array</translation>
    </message>
    <message>
        <source>a string</source>
        <translation>uma string</translation>
    </message>
    <message>
        <source>a number</source>
        <translation>um número</translation>
    </message>
    <message>
        <source>Expected %1 but found %2.</source>
        <translation>Esperava-se %1, mas foi encontrado %2.</translation>
    </message>
    <message>
        <source>The required member is missing or null.</source>
        <translation>O membro obrigatório está ausente ou é nulo.</translation>
    </message>
    <message>
        <source>an integer</source>
        <translation>um inteiro</translation>
    </message>
    <message>
        <source>The number is not a whole number that fits 64 bits.</source>
        <translation>O número não é um inteiro que caiba em 64 bits.</translation>
    </message>
    <message>
        <source>a UUID string</source>
        <translation>uma string UUID</translation>
    </message>
    <message>
        <source>Attempted to decode UUID from invalid UUID string.</source>
        <translation>Tentativa de decodificar um UUID de uma string UUID inválida.</translation>
    </message>
    <message>
        <source>Cannot initialize Channel from invalid String value %1.</source>
        <translation>Não é possível inicializar Channel a partir do valor String inválido %1.</translation>
    </message>
    <message>
        <source>Invalid number of keys found, expected one.</source>
        <translation>Número inválido de chaves encontrado; esperava-se uma.</translation>
    </message>
</context>
<context>
    <name>PlanFileBanner</name>
    <message>
        <source>Dismiss</source>
        <translation>Dispensar</translation>
    </message>
    <message>
        <source>Changes cannot be saved: %1. They are kept while the app runs.</source>
        <translation>Não é possível salvar as alterações: %1. Elas são mantidas enquanto o app estiver aberto.</translation>
    </message>
    <message>
        <source>Your plan file could not be read, so the app started with an empty plan. The file is kept unchanged as “%1” in %2.</source>
        <translation>Não foi possível ler o seu arquivo de programação, então o app começou com uma programação vazia. O arquivo foi mantido sem alterações como “%1” em %2.</translation>
    </message>
</context>
<context>
    <name>PlanStore</name>
    <message>
        <source>the unreadable plan file could not be moved aside</source>
        <translation>não foi possível pôr de lado o arquivo de programação ilegível</translation>
    </message>
    <message>
        <source>the plan could not be encoded</source>
        <translation>não foi possível codificar a programação</translation>
    </message>
</context>
<context>
    <name>PlanUndo</name>
    <message>
        <source>Delete</source>
        <translation>exclusão</translation>
    </message>
    <message>
        <source>New Message</source>
        <translation>nova mensagem</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>pausa</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>retomada</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>edição</translation>
    </message>
</context>
<context>
    <name>Planner</name>
    <message>
        <source>The computer&apos;s clock had been set ahead</source>
        <translation>O relógio do computador tinha sido adiantado</translation>
    </message>
    <message>
        <source>%1. Not sent. Use Send now if it is still wanted.</source>
        <translation>%1. Não enviada. Use Enviar agora se ainda quiser enviá-la.</translation>
    </message>
    <message>
        <source>Not sent: the plan could not be saved, so this occurrence could not be claimed.</source>
        <translation>Não enviada: não foi possível salvar a programação, então este envio não pôde ser reservado.</translation>
    </message>
    <message>
        <source>Not sent: this message has no text.</source>
        <translation>Não enviada: esta mensagem não tem texto.</translation>
    </message>
    <message>
        <source>A planned message is due</source>
        <translation>Uma mensagem programada está para sair</translation>
    </message>
    <message>
        <source>%1 when this message last went out (to %2). It is planned again from now.</source>
        <translation>%1 (para %2) quando esta mensagem saiu pela última vez. Ela foi programada de novo a partir de agora.</translation>
    </message>
</context>
<context>
    <name>PlatformWords</name>
    <message>
        <source>Missed: this computer was asleep or the app was closed at </source>
        <translation>Perdida: este computador estava em repouso ou o app estava fechado em </translation>
    </message>
    <message>
        <source>WhatsApp is not open on this computer.</source>
        <translation>O WhatsApp não está aberto neste computador.</translation>
    </message>
    <message>
        <source>Not sent: the screen was locked. Sending needs the computer awake and unlocked.</source>
        <translation>Não enviada: a tela estava bloqueada. Para enviar, o computador precisa estar ativo e desbloqueado.</translation>
    </message>
    <message>
        <source>On Wayland the WhatsApp Web window must be in front for a group message.</source>
        <translation>No Wayland, a janela do WhatsApp Web precisa estar em primeiro plano para uma mensagem de grupo.</translation>
    </message>
    <message>
        <source>The screen is locked. Sending needs the computer awake and unlocked.</source>
        <translation>A tela está bloqueada. Para enviar, o computador precisa estar ativo e desbloqueado.</translation>
    </message>
    <message>
        <source>Accessibility permission is off. Turn on assistive technologies in your desktop&apos;s Accessibility settings.</source>
        <translation>A permissão de Acessibilidade está desativada. Ative as tecnologias assistivas nas configurações de Acessibilidade do seu ambiente de trabalho.</translation>
    </message>
    <message>
        <source>Save this message (Ctrl+S)</source>
        <translation>Salvar esta mensagem (Ctrl+S)</translation>
    </message>
    <message>
        <source>no app on this computer opens %1: links</source>
        <translation>nenhum app deste computador abre links %1:</translation>
    </message>
    <message numerus="yes">
        <source>%n planned messages were missed while this computer was asleep or the app was closed</source>
        <translation>
            <numerusform>%n mensagem programada foi perdida enquanto este computador estava em repouso ou o app estava fechado</numerusform>
            <numerusform>%n mensagens programadas foram perdidas enquanto este computador estava em repouso ou o app estava fechado</numerusform>
        </translation>
    </message>
    <message>
        <source>Not sent: allow typing for group messages in the WhatsApp menu first. Nothing was typed.</source>
        <translation>Não enviada: permita primeiro a digitação para mensagens de grupo no menu WhatsApp. Nada foi digitado.</translation>
    </message>
    <message>
        <source>Typing for group messages is not allowed yet: choose Allow Typing for Group Messages in the WhatsApp menu.</source>
        <translation>A digitação para mensagens de grupo ainda não foi permitida: escolha Permitir digitação para mensagens de grupo no menu WhatsApp.</translation>
    </message>
</context>
<context>
    <name>PreCheck</name>
    <message numerus="yes">
        <source>In %n minute: “%1” over %2. %3</source>
        <translation>
            <numerusform>Em %n minuto: “%1” pelo %2. %3</numerusform>
            <numerusform>Em %n minuto: “%1” pelo %2. %3</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>In %n minutes: “%1” over %2. %3</source>
        <translation>
            <numerusform>Em %n minutos: “%1” pelo %2. %3</numerusform>
            <numerusform>Em %n minutos: “%1” pelo %2. %3</numerusform>
        </translation>
    </message>
    <message>
        <source>No app on this computer opens %1 links: at the time, the text will be on the clipboard only, for you to paste.</source>
        <translation>Nenhum app deste computador abre links de %1: na hora, o texto estará só na área de transferência, para você colar.</translation>
    </message>
</context>
<context>
    <name>Preview</name>
    <message>
        <source>%1 group &quot;%2&quot;</source>
        <translation>Grupo &quot;%2&quot; no %1</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 para %2</translation>
    </message>
</context>
<context>
    <name>QuillonVantaApp</name>
    <message>
        <source>Not sent: %1</source>
        <translation>Não enviada: %1</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Mostrar</translation>
    </message>
    <message>
        <source>Quillon Vanta</source>
        <translation>Quillon Vanta</translation>
    </message>
    <message>
        <source>Show history</source>
        <translation>Mostrar histórico</translation>
    </message>
    <message>
        <source>Changes cannot be saved</source>
        <translation>Não é possível salvar as alterações</translation>
    </message>
    <message>
        <source>Quillon Vanta is still running</source>
        <translation>O Quillon Vanta continua em execução</translation>
    </message>
    <message>
        <source>Open Quillon Vanta</source>
        <translation>Abrir o Quillon Vanta</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>
Next: %1, %2</source>
        <translation>
Próximo envio: %1, %2</translation>
    </message>
    <message>
        <source>
Nothing planned</source>
        <translation>
Nada programado</translation>
    </message>
    <message>
        <source>
A message was not sent: see the history</source>
        <translation>
Uma mensagem não foi enviada: veja o histórico</translation>
    </message>
    <message>
        <source>Planned messages go out only while it runs. Its icon in the system tray opens it again; to stop it, choose Quit in its File menu.</source>
        <translation>As mensagens programadas só saem enquanto ele está em execução. O ícone na bandeja do sistema o abre de novo; para encerrá-lo, escolha Sair no menu Arquivo.</translation>
    </message>
    <message>
        <source>Planned messages go out only while it runs. Open brings its window back; Quit stops it.</source>
        <translation>As mensagens programadas só saem enquanto ele está em execução. Abrir traz a janela de volta; Sair o encerra.</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Abrir</translation>
    </message>
</context>
<context>
    <name>RecipientFold</name>
    <message>
        <source>Find a recipient</source>
        <translation>Encontrar um destinatário</translation>
    </message>
    <message>
        <source>%1 recipients</source>
        <translation>%1 destinatários</translation>
    </message>
    <message>
        <source>Show all</source>
        <translation>Mostrar todos</translation>
    </message>
    <message>
        <source>Show fewer</source>
        <translation>Mostrar menos</translation>
    </message>
</context>
<context>
    <name>RecipientRow</name>
    <message>
        <source>Group</source>
        <translation>Grupo</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Remover</translation>
    </message>
    <message>
        <source>Group, %1</source>
        <translation>Grupo, %1</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1, %2</translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation>Remover %1</translation>
    </message>
    <message>
        <source>new recipient</source>
        <translation>novo destinatário</translation>
    </message>
</context>
<context>
    <name>Repeat</name>
    <message>
        <source>Once</source>
        <translation>Uma vez</translation>
    </message>
    <message>
        <source>Every month</source>
        <translation>Todo mês</translation>
    </message>
    <message>
        <source>Every year</source>
        <translation>Todo ano</translation>
    </message>
    <message>
        <source>Every day</source>
        <translation>Todo dia</translation>
    </message>
    <message>
        <source>Every week</source>
        <translation>Toda semana</translation>
    </message>
    <message>
        <source>Weekly on %1</source>
        <translation>Semanalmente: %1</translation>
    </message>
    <message>
        <source>Every %1 days</source>
        <translation>A cada %1 dias</translation>
    </message>
</context>
<context>
    <name>RepeatChoice</name>
    <message>
        <source>Once</source>
        <translation>Uma vez</translation>
    </message>
    <message>
        <source>Every day</source>
        <translation>Todo dia</translation>
    </message>
    <message>
        <source>Every few days</source>
        <translation>A cada alguns dias</translation>
    </message>
    <message>
        <source>Every week</source>
        <translation>Toda semana</translation>
    </message>
    <message>
        <source>Every month</source>
        <translation>Todo mês</translation>
    </message>
    <message>
        <source>Every year</source>
        <translation>Todo ano</translation>
    </message>
</context>
<context>
    <name>RowMenu</name>
    <message>
        <source>Send now</source>
        <translation>Enviar agora</translation>
    </message>
</context>
<context>
    <name>SelectionPane</name>
    <message>
        <source>Pause</source>
        <translation>Pausar</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Retomar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Excluir</translation>
    </message>
    <message>
        <source>%1 messages selected</source>
        <translation>%1 mensagens selecionadas</translation>
    </message>
</context>
<context>
    <name>SendError</name>
    <message>
        <source>No chat called &quot;%1&quot; was found.</source>
        <translation>Nenhuma conversa chamada &quot;%1&quot; foi encontrada.</translation>
    </message>
    <message>
        <source>WhatsApp opened a different chat (%1), so nothing was typed.</source>
        <translation>O WhatsApp abriu outra conversa (%1), então nada foi digitado.</translation>
    </message>
    <message>
        <source>WhatsApp is not open on this computer: neither the WhatsApp application nor WhatsApp Web in a browser was found.</source>
        <translation>O WhatsApp não está aberto neste computador: não foi encontrado nem o aplicativo WhatsApp nem o WhatsApp Web em um navegador.</translation>
    </message>
    <message>
        <source>The message box already held other text, so it was left alone.</source>
        <translation>A caixa de mensagem já tinha outro texto, então ela não foi alterada.</translation>
    </message>
    <message>
        <source>WhatsApp did not confirm the message as sent.</source>
        <translation>O WhatsApp não confirmou o envio da mensagem.</translation>
    </message>
    <message>
        <source>WhatsApp did not answer in time (is its window open?). Nothing was sent.</source>
        <translation>O WhatsApp não respondeu a tempo (a janela dele está aberta?). Nada foi enviado.</translation>
    </message>
    <message>
        <source>WhatsApp Web is not open in a browser on this computer.</source>
        <translation>O WhatsApp Web não está aberto em um navegador neste computador.</translation>
    </message>
    <message>
        <source>WhatsApp Web is open only in a background tab. Bring its tab to the front.</source>
        <translation>O WhatsApp Web está aberto só em uma aba em segundo plano. Traga a aba dele para a frente.</translation>
    </message>
    <message>
        <source>WhatsApp Web is showing in more than one browser window or tab, so none was used. Close all but one.</source>
        <translation>O WhatsApp Web aparece em mais de uma janela ou aba do navegador, então nenhuma foi usada. Feche todas menos uma.</translation>
    </message>
    <message>
        <source>WhatsApp Web is not logged in: link it by scanning its QR code with your phone.</source>
        <translation>O WhatsApp Web não está conectado: conecte-o escaneando o QR code com o seu celular.</translation>
    </message>
    <message>
        <source>WhatsApp Web is open in another window or device (it asks to &quot;use here&quot;). Nothing was sent.</source>
        <translation>O WhatsApp Web está aberto em outra janela ou dispositivo (ele pede para &quot;Usar aqui&quot;). Nada foi enviado.</translation>
    </message>
    <message>
        <source>WhatsApp Web says the number %1 is not on WhatsApp.</source>
        <translation>O WhatsApp Web diz que o número %1 não está no WhatsApp.</translation>
    </message>
    <message>
        <source>More than one chat is called &quot;%1&quot;, so none was picked.</source>
        <translation>Mais de uma conversa se chama &quot;%1&quot;, então nenhuma foi escolhida.</translation>
    </message>
    <message>
        <source>The message box did not read back exactly the text, so Send was not pressed. The text was left in the message box.</source>
        <translation>A caixa de mensagem não mostrou exatamente o texto, então Enviar não foi clicado. O texto ficou na caixa de mensagem.</translation>
    </message>
    <message>
        <source>Waiting in WhatsApp: it goes out when WhatsApp is online. Do not send it again.</source>
        <translation>Aguardando no WhatsApp: ela sai quando o WhatsApp estiver online. Não a envie de novo.</translation>
    </message>
    <message>
        <source>Keys cannot be typed into the browser in this session (Wayland allows no synthetic keys). Nothing was sent.</source>
        <translation>Não é possível digitar teclas no navegador nesta sessão (o Wayland não permite teclas sintéticas). Nada foi enviado.</translation>
    </message>
    <message>
        <source>Not sent: on Wayland the WhatsApp Web window must be in front for a group message.</source>
        <translation>Não enviada: no Wayland, a janela do WhatsApp Web precisa estar em primeiro plano para uma mensagem de grupo.</translation>
    </message>
    <message>
        <source>Not sent: typing into the browser was not allowed (the desktop asks when a group message first needs keys, and nobody answered yes). Nothing was typed.</source>
        <translation>Não enviada: digitar no navegador não foi permitido (o ambiente de trabalho pergunta quando uma mensagem de grupo precisa de teclas pela primeira vez, e ninguém respondeu que sim). Nada foi digitado.</translation>
    </message>
    <message>
        <source>Not sent: the app was quit during this send.</source>
        <translation>Não enviada: o app foi encerrado durante este envio.</translation>
    </message>
    <message>
        <source>This message has no number and no chat name.</source>
        <translation>Esta mensagem não tem número nem nome de conversa.</translation>
    </message>
    <message>
        <source>This message has no text.</source>
        <translation>Esta mensagem não tem texto.</translation>
    </message>
    <message>
        <source>Not sent: WhatsApp Business goes out through WhatsApp Web only when the WhatsApp menu says your WhatsApp Web is the Business account.</source>
        <translation>Não enviada: o WhatsApp Business só é enviado pelo WhatsApp Web quando o menu WhatsApp diz que o seu WhatsApp Web é a conta Business.</translation>
    </message>
</context>
<context>
    <name>SendJob</name>
    <message>
        <source>Sent</source>
        <translation>Enviada</translation>
    </message>
    <message>
        <source>Not sent: the app was quit before this recipient.</source>
        <translation>Não enviada: o app foi encerrado antes deste destinatário.</translation>
    </message>
</context>
<context>
    <name>Sidebar</name>
    <message>
        <source>Planned</source>
        <translation>Programadas</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Pesquisar</translation>
    </message>
    <message>
        <source>Find (%1)</source>
        <translation>Pesquisar (%1)</translation>
    </message>
    <message>
        <source>Permission needed</source>
        <translation>Permissão necessária</translation>
    </message>
    <message>
        <source>To press Send for you, the app needs the Accessibility permission.</source>
        <translation>Para clicar em Enviar por você, o app precisa da permissão de Acessibilidade.</translation>
    </message>
    <message>
        <source>For WhatsApp Web, start Chromium with --force-renderer-accessibility, or restart Firefox after turning this on.</source>
        <translation>Para o WhatsApp Web, inicie o Chromium com --force-renderer-accessibility ou reinicie o Firefox depois de ativar esta opção.</translation>
    </message>
    <message>
        <source>Open the permission</source>
        <translation>Abrir a permissão</translation>
    </message>
    <message>
        <source>Find messages</source>
        <translation>Pesquisar mensagens</translation>
    </message>
    <message>
        <source>Planned messages</source>
        <translation>Mensagens programadas</translation>
    </message>
</context>
<context>
    <name>SingleInstance</name>
    <message>
        <source>the app could not listen on its socket: %1</source>
        <translation>o app não conseguiu escutar no seu socket: %1</translation>
    </message>
</context>
<context>
    <name>StartAtLoginAction</name>
    <message>
        <source>Start at Login</source>
        <translation>Iniciar ao fazer login</translation>
    </message>
    <message>
        <source>This could not be changed: %1</source>
        <translation>Não foi possível alterar isto: %1</translation>
    </message>
</context>
<context>
    <name>Stepper</name>
    <message>
        <source>Fewer days</source>
        <translation>Menos dias</translation>
    </message>
    <message>
        <source>More days</source>
        <translation>Mais dias</translation>
    </message>
</context>
<context>
    <name>Support</name>
    <message>
        <source>Quillon Vanta: a feature I would like</source>
        <translation>Quillon Vanta: um recurso que eu gostaria de ter</translation>
    </message>
    <message>
        <source>What I would like Quillon Vanta to do:



(Quillon Vanta %1%2</source>
        <translation>O que eu gostaria que o Quillon Vanta fizesse:



(Quillon Vanta %1%2</translation>
    </message>
</context>
<context>
    <name>TypingAction</name>
    <message>
        <source>Allow Typing for Group Messages</source>
        <translation>Permitir digitação para mensagens de grupo</translation>
    </message>
    <message>
        <source>Typing: allowed while the app runs</source>
        <translation>Digitação: permitida enquanto o app estiver aberto</translation>
    </message>
    <message>
        <source>Typing: not allowed yet</source>
        <translation>Digitação: ainda não permitida</translation>
    </message>
    <message>
        <source>Typing: the desktop is asking</source>
        <translation>Digitação: a área de trabalho está perguntando</translation>
    </message>
    <message>
        <source>Typing: refused</source>
        <translation>Digitação: recusada</translation>
    </message>
    <message>
        <source>Typing for group messages is allowed while the app runs. The desktop may ask again after you log in or restart the app.</source>
        <translation>A digitação para mensagens de grupo está permitida enquanto o app estiver aberto. A área de trabalho pode perguntar de novo depois que você entrar na sessão ou reiniciar o app.</translation>
    </message>
    <message>
        <source>The desktop is asking whether the app may type: answer its dialog (it may be behind this window).</source>
        <translation>A área de trabalho está perguntando se o app pode digitar: responda à caixa de diálogo (ela pode estar atrás desta janela).</translation>
    </message>
    <message>
        <source>Typing was refused or not answered, so group messages are not sent. Allow it to be asked again.</source>
        <translation>A digitação foi recusada ou não respondida, então mensagens de grupo não são enviadas. Permita para que a pergunta seja feita de novo.</translation>
    </message>
    <message>
        <source>A group message&apos;s text is typed as keys, and on Wayland the desktop may ask you first. Allow it now, while you are here: a group message due while nobody answers is not sent. The desktop may ask again after each login.</source>
        <translation>O texto de uma mensagem de grupo é digitado como teclas, e no Wayland a área de trabalho pode perguntar a você antes. Permita agora, enquanto você está aqui: uma mensagem de grupo programada para quando ninguém responde não é enviada. A área de trabalho pode perguntar de novo após cada login.</translation>
    </message>
</context>
<context>
    <name>TypingBanner</name>
    <message>
        <source>Typing for group messages</source>
        <translation>Digitação para mensagens de grupo</translation>
    </message>
</context>
<context>
    <name>UndoBar</name>
    <message>
        <source>Undo</source>
        <translation>Desfazer</translation>
    </message>
    <message>
        <source>Deleted “%1”.</source>
        <translation>Mensagem “%1” excluída.</translation>
    </message>
    <message>
        <source>Deleted %1 messages.</source>
        <translation>%1 mensagens excluídas.</translation>
    </message>
</context>
<context>
    <name>WaitingCheck</name>
    <message>
        <source>Sent: WhatsApp confirmed it once it was online (it had waited since %1).</source>
        <translation>Enviada: o WhatsApp confirmou assim que ficou on-line (estava aguardando desde %1).</translation>
    </message>
    <message>
        <source>Still waiting in WhatsApp after an hour: look in WhatsApp before sending it again.</source>
        <translation>Ainda aguardando no WhatsApp depois de uma hora: confira no WhatsApp antes de enviá-la de novo.</translation>
    </message>
    <message>
        <source>Not known whether it went out: WhatsApp Web did not show the message again within the hour. Look in WhatsApp before sending it again.</source>
        <translation>Não se sabe se foi enviada: o WhatsApp Web não mostrou a mensagem de novo dentro de uma hora. Confira no WhatsApp antes de enviá-la de novo.</translation>
    </message>
</context>
<context>
    <name>WhatsAppWebSender</name>
    <message>
        <source>The browser showing WhatsApp Web did not take the chat&apos;s link.</source>
        <translation>O navegador que mostra o WhatsApp Web não aceitou o link da conversa.</translation>
    </message>
</context>
<context>
    <name>WindowActions</name>
    <message>
        <source>New message</source>
        <translation>Nova mensagem</translation>
    </message>
    <message>
        <source>New Window</source>
        <translation>Nova janela</translation>
    </message>
    <message>
        <source>Import a list</source>
        <translation>Importar uma lista</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Histórico</translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation>Fechar janela</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Sair</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Desfazer</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Refazer</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Duplicar</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>Pausar</translation>
    </message>
    <message>
        <source>Resume</source>
        <translation>Retomar</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Excluir</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Selecionar tudo</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Pesquisar</translation>
    </message>
    <message>
        <source>Request a feature</source>
        <translation>Sugerir um recurso</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Barra de ferramentas</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Arquivo</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Editar</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>Aj&amp;uda</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>Desfazer %1</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>Refazer %1</translation>
    </message>
    <message>
        <source>My WhatsApp Web Is the Business Account</source>
        <translation>Meu WhatsApp Web é a conta Business</translation>
    </message>
    <message>
        <source>&amp;WhatsApp</source>
        <translation>&amp;WhatsApp</translation>
    </message>
</context>
</TS>
