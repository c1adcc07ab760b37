object Form1: TForm1
  Left = 192
  Top = 114
  Width = 640
  Height = 480
  Caption = 'Liedverwaltung '#8211' Fran'#231'ois M'#252'ller'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  KeyPreview = True
  Menu = MainMenu1
  OldCreateOrder = False
  Position = poDefaultPosOnly
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object Splitter1: TSplitter
    Left = 185
    Top = 29
    Height = 399
  end
  object ToolPanel: TPanel
    Left = 0
    Top = 0
    Width = 632
    Height = 29
    Align = alTop
    BevelOuter = bvNone
    TabOrder = 0
    object OpenButton: TSpeedButton
      Left = 4
      Top = 3
      Width = 23
      Height = 22
      Hint = 'Lied '#246'ffnen'
      Flat = True
      ParentShowHint = False
      ShowHint = True
      OnClick = OpenItemClick
    end
    object SearchEdit: TEdit
      Left = 40
      Top = 4
      Width = 161
      Height = 21
      TabOrder = 0
      Text = '*'
    end
  end
  object SongList: TListBox
    Left = 0
    Top = 29
    Width = 185
    Height = 399
    Align = alLeft
    ItemHeight = 13
    Items.Strings = (
      'Gro'#223'er Gott, wir loben dich'
      'Stern '#252'ber Bethlehem'
      'Refrain *'
      'Strophe '#42' (Kehrvers)')
    MultiSelect = True
    TabOrder = 1
    OnDblClick = SongListDblClick
  end
  object TextMemo: TMemo
    Left = 188
    Top = 29
    Width = 444
    Height = 399
    Align = alClient
    Font.Charset = ANSI_CHARSET
    Font.Color = clWindowText
    Font.Height = -13
    Font.Name = 'Courier New'
    Font.Style = []
    Lines.Strings = (
      'Gro'#223'er Gott, wir loben dich,'
      'Herr, wir preisen deine St'#228'rke.')
    ParentFont = False
    ScrollBars = ssVertical
    TabOrder = 2
  end
  object MainMenu1: TMainMenu
    Left = 264
    Top = 80
    object FileMenu: TMenuItem
      Caption = '&Datei'
      object OpenItem: TMenuItem
        Caption = '&'#214'ffnen...'
        ShortCut = 16463
        OnClick = OpenItemClick
      end
      object N1: TMenuItem
        Caption = '-'
      end
      object QuitItem: TMenuItem
        Caption = '&Beenden'
        OnClick = QuitItemClick
      end
    end
  end
  object OpenDialog1: TOpenDialog
    DefaultExt = 'sng'
    Filter = 'Lieder (*.sng)|*.sng|Alle Dateien (*.*)|*.*'
    Options = [ofHideReadOnly, ofFileMustExist, ofEnableSizing]
    Left = 296
    Top = 80
  end
  object ActionList1: TActionList
    Left = 328
    Top = 80
    object SaveAction: TAction
      Caption = '&Speichern'
      ShortCut = 16467
      OnExecute = SaveActionExecute
    end
  end
  object ApplicationEvents1: TApplicationEvents
    OnIdle = ApplicationEvents1Idle
    Left = 360
    Top = 80
  end
end
