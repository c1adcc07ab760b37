object OptionsDlg: TOptionsDlg
  Left = 227
  Top = 108
  ActiveControl = WidthEdit
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Caption = 'Einstellungen'
  ClientHeight = 281
  ClientWidth = 393
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'Tahoma'
  Font.Style = []
  OldCreateOrder = True
  Position = poMainFormCenter
  PixelsPerInch = 96
  TextHeight = 13
  object Pages: TPageControl
    Left = 8
    Top = 8
    Width = 377
    Height = 233
    ActivePage = LayoutSheet
    TabOrder = 2
    object LayoutSheet: TTabSheet
      Caption = 'Darstellung'
      object WidthLabel: TLabel
        Left = 16
        Top = 20
        Width = 69
        Height = 13
        Caption = 'Zeilenbreite:'
        FocusControl = WidthEdit
      end
      object WidthEdit: TEdit
        Left = 120
        Top = 16
        Width = 65
        Height = 21
        TabOrder = 1
        Text = '72'
      end
      object ChordsBox: TCheckBox
        Left = 16
        Top = 52
        Width = 209
        Height = 17
        Caption = 'Akkorde '#252'ber dem Text'
        TabOrder = 0
      end
      object EncodingGroup: TRadioGroup
        Left = 16
        Top = 80
        Width = 185
        Height = 89
        Caption = ' Zeichensatz '
        ItemIndex = 1
        Items.Strings = (
          'Windows-1252'
          'UTF-8'
          'Mac Roman')
        TabOrder = 2
      end
      object StyleCombo: TComboBox
        Left = 216
        Top = 80
        Width = 137
        Height = 21
        Style = csDropDownList
        ItemHeight = 13
        TabOrder = 3
        Items.Strings = (
          'Kompakt'
          'Gro'#223)
      end
    end
    object ExportSheet: TTabSheet
      Caption = 'Export'
      ImageIndex = 1
      object Bevel1: TBevel
        Left = 8
        Top = 8
        Width = 353
        Height = 2
        Shape = bsTopLine
      end
    end
  end
  object OKBtn: TButton
    Left = 229
    Top = 248
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 0
  end
  object CancelBtn: TButton
    Left = 310
    Top = 248
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Abbrechen'
    ModalResult = 2
    TabOrder = 1
  end
end
