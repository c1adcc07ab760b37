object AboutBox: TAboutBox
  Left = 200
  Top = 108
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Caption = #220'ber Liedverwaltung'
  ClientHeight = 213
  ClientWidth = 298
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OldCreateOrder = True
  Position = poScreenCenter
  PixelsPerInch = 96
  TextHeight = 13
  object Panel1: TPanel
    Left = 8
    Top = 8
    Width = 281
    Height = 161
    BevelInner = bvRaised
    BevelOuter = bvLowered
    ParentColor = True
    TabOrder = 0
    object ProductName: TLabel
      Left = 88
      Top = 16
      Width = 111
      Height = 16
      Caption = 'Liedverwaltung'
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -13
      Font.Name = 'MS Sans Serif'
      Font.Style = [fsBold]
      ParentFont = False
      IsControl = True
    end
    object Version: TLabel
      Left = 88
      Top = 40
      Width = 59
      Height = 13
      Caption = 'Version 2.1'
      IsControl = True
    end
    object Copyright: TLabel
      Left = 8
      Top = 80
      Width = 155
      Height = 13
      Caption = #169' 2004 Fran'#231'ois M'#252'ller'
      IsControl = True
    end
    object Comments: TLabel
      Left = 8
      Top = 104
      Width = 265
      Height = 39
      AutoSize = False
      Caption = 'F'#252'r Gemeinden, Ch'#246're und Kantoreien.'
      WordWrap = True
      IsControl = True
    end
  end
  object OKButton: TButton
    Left = 111
    Top = 180
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 1
  end
end
